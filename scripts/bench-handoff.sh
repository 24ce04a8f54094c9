#!/usr/bin/env bash
# Cost of a hand-off: N round trips data manager -> zone program -> data manager in a real
# terminal (tmux), beside N exec pairs of a tiny binary in the same run, and the bytes one
# round trip writes to the terminal under tmux-256color and xterm-256color.
#   scripts/bench-handoff.sh [N] [BIN_DIR]      (defaults: 50, build/bin)
# A figure is the best of three runs; the fixed start and end of a run (the first start, the
# way out through the package menu) is taken off by a run of no round trip.
set -euo pipefail
N=${1:-50}
BIN=$(cd "${2:-$(dirname "$0")/../build/bin}" && pwd)
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/spc-bench.XXXXXX")
# One tmux server at a time, on a socket of this run: each run of round trips ends it, and so
# does the end of the script, however it ends (the runs are subshells, so the name is fixed
# here, where the exit trap sees it).
socket="spc-bench-$$"
end_server() { tmux -L "$socket" kill-server >/dev/null 2>&1 || true; }
trap 'end_server; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

# The floor: a tiny C program that execs itself COUNT times, linked as the programs are
# (cmake/static_programs.cmake): wholly static with crtbegin.o and a frame table header, a
# static PIE, or dynamic without PIE.
floor_link=(-no-pie)
floor_kind="dynamic"
headers=$(readelf -h -l "$BIN/IRX-MAN")
if [[ $headers != *"program interpreter"* ]]; then
  if [[ $headers =~ Type:\ *EXEC ]]; then
    floor_link=(-static -Wl,--eh-frame-hdr)
    specs="$BIN/../static-start.specs"
    [ ! -f "$specs" ] || floor_link+=("-specs=$specs")
    floor_kind="static"
  else
    floor_link=(-static-pie)
    floor_kind="static PIE"
  fi
fi
cc -O2 "${floor_link[@]}" -o "$work/bare" "$(dirname "$0")/bench-floor.c"
"$BIN/spc_demo" "$work/data" >/dev/null

now_ns() { date +%s%N; }

# trips TERM COUNT: "nanoseconds bytes" of one run of COUNT round trips in an 80 x 25 pane.
trips() {
  local term=$1 count=$2 i
  rm -f "$work/go" "$work/time" "$work/out"
  end_server
  tmux -u -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$work/data'; export TERM=$term; while [ ! -e '$work/go' ]; do sleep 0.01; done
     s=\$(date +%s%N); '$BIN/IRX-MAN'; e=\$(date +%s%N); echo \$((e - s)) >'$work/time'
     exec sleep 600"
  tmux -L "$socket" pipe-pane -o "cat >>'$work/out'"
  local keys=(2 Enter 1 Enter)
  for ((i = 0; i < count; i++)); do keys+=(9 Enter F2); done
  keys+=(F10 y 0)
  : >"$work/go"
  tmux -L "$socket" send-keys "${keys[@]}"
  for ((i = 0; i < 3000; i++)); do
    [ -s "$work/time" ] && break
    sleep 0.01
  done
  [ -s "$work/time" ] || { echo "the run of $count round trips did not end" >&2; exit 1; }
  sleep 0.2  # the last bytes through the pipe
  end_server
  echo "$(cat "$work/time") $(wc -c <"$work/out")"
}

# best TERM COUNT: the fastest of three runs ("nanoseconds bytes").
best() {
  local r b=""
  for _ in 1 2 3; do
    r=$(trips "$1" "$2")
    if [ -z "$b" ] || [ "${r% *}" -lt "${b% *}" ]; then b=$r; fi
  done
  echo "$b"
}

bare_best=""
for _ in 1 2 3; do
  s=$(now_ns)
  "$work/bare" $((2 * N))
  e=$(now_ns)
  t=$((e - s))
  if [ -z "$bare_best" ] || [ "$t" -lt "$bare_best" ]; then bare_best=$t; fi
done

for term in tmux-256color xterm-256color; do
  base=$(best "$term" 0)
  full=$(best "$term" "$N")
  trip_ns=$(((${full% *} - ${base% *}) / N))
  trip_bytes=$(((${full#* } - ${base#* }) / N))
  pair_ns=$((bare_best / N))
  awk -v t="$trip_ns" -v p="$pair_ns" -v b="$trip_bytes" -v term="$term" -v n="$N" \
    -v kind="$floor_kind" 'BEGIN {
    printf "%-15s round trip %7.3f ms   bare exec pair (%s) %7.3f ms   ratio %.2fx (target <= 2.5x)   %d bytes to the terminal (target < 3072)   N=%d\n",
      term, t / 1e6, kind, p / 1e6, t / p, b, n }'
done
