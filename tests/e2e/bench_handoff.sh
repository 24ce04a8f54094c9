#!/usr/bin/env bash
# The hand-off benchmark leaves no tmux server behind: a run of one round trip, and a run
# stopped while its tmux server is up.
set -euo pipefail
BIN=$(cd "$1" && pwd)
bench="$(dirname "$0")/../../scripts/bench-handoff.sh"
out=$(mktemp "${TMPDIR:-/tmp}/spc-bench-test.XXXXXX")
trap 'rm -f "$out"' EXIT

# servers PID: the benchmark's tmux servers that still answer (killed as found, so that a
# failure leaves none either).
servers() {
  local sock name found=""
  for sock in "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/spc-bench-$1"*; do
    [ -S "$sock" ] || continue
    name=$(basename "$sock")
    if tmux -L "$name" list-sessions >/dev/null 2>&1; then
      found+=" $name"
      tmux -L "$name" kill-server >/dev/null 2>&1 || true
    fi
  done
  echo "$found"
}

bash "$bench" 1 "$BIN" >"$out" 2>&1 &
pid=$!
wait "$pid" || { cat "$out" >&2; echo "FAIL: the benchmark failed" >&2; exit 1; }
[ "$(grep -c "round trip" "$out")" = 2 ] || { cat "$out" >&2; echo "FAIL: no figures" >&2; exit 1; }
left=$(servers "$pid")
[ -z "$left" ] || { echo "FAIL: tmux servers left running:$left" >&2; exit 1; }

# Stopped in the middle of a run: the exit trap ends the server too.
bash "$bench" 1 "$BIN" >"$out" 2>&1 &
pid=$!
for _ in $(seq 200); do
  [ -n "$(ls "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/" 2>/dev/null | grep "^spc-bench-$pid")" ] && break
  sleep 0.05
done
sleep 0.2
kill -TERM "$pid"
wait "$pid" || true
left=$(servers "$pid")
[ -z "$left" ] || { echo "FAIL: tmux servers left running after a stop:$left" >&2; exit 1; }
echo "bench handoff: ok"
