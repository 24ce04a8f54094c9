#!/usr/bin/env bash
# Cost of program starts without a terminal: N headless round trips data manager -> zone
# program -> data manager (product menu option 9, then a key, from a key script), beside N
# exec pairs of a tiny C program, for one or more folders of built programs side by side.
#   scripts/bench-start.sh [N] [BIN_DIR...]      (defaults: 100, build/bin)
# The programs of every folder are first dropped from the page cache and read back in one go:
# a file just written by the linker maps at a different speed than one read from disk, and
# folders are only comparable in the same state. A figure is the best of seven runs, taken
# in turns; a run of no round trip takes off the first start and the way out.
set -euo pipefail
N=${1:-100}
shift || true
dirs=()
for d in "${@:-$(dirname "$0")/../build/bin}"; do dirs+=("$(cd "$d" && pwd)"); done
work=$(mktemp -d "${TMPDIR:-/tmp}/spc-start.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The floor: a tiny C program that execs itself COUNT times.
cc -O2 -o "$work/bare" "$(dirname "$0")/bench-floor.c"
"${dirs[0]}/spc_demo" "$work/data" >/dev/null

sync
python3 - "${dirs[@]}" <<'PY'
import os, sys
for d in sys.argv[1:]:
    for name in ("IRX-MAN", "ZONEMULT", "PK-MAN"):
        fd = os.open(os.path.join(d, name), os.O_RDONLY)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        while os.read(fd, 1 << 20):
            pass
        os.close(fd)
PY

keys0="2 Enter 1 Enter F10 y 0"
keys="2 Enter 1 Enter"
for ((i = 0; i < N; i++)); do keys+=" 9 Enter F2"; done
keys+=" F10 y 0"
ns() {
  local s e
  s=$(date +%s%N)
  "$@" </dev/null >/dev/null 2>&1
  e=$(date +%s%N)
  echo $((e - s))
}
cd "$work/data"
declare -A best
keep() { if [ -z "${best[$1]:-}" ] || [ "$2" -lt "${best[$1]}" ]; then best[$1]=$2; fi; }
for _ in 1 2 3 4 5 6 7; do
  keep bare "$(ns "$work/bare" $((2 * N)))"
  for d in "${dirs[@]}"; do
    keep "$d" "$(ns "$d/IRX-MAN" --keys "$keys")"
    keep "$d.0" "$(ns "$d/IRX-MAN" --keys "$keys0")"
  done
done
pair=$((best[bare] / N))
for d in "${dirs[@]}"; do
  trip=$(((best[$d] - best[$d.0]) / N))
  awk -v d="$d" -v t="$trip" -v p="$pair" -v n="$N" 'BEGIN {
    printf "%s: round trip %7.1f us (a start %6.1f us)   bare exec pair %6.1f us   ratio %.2fx   N=%d\n",
      d, t / 1e3, t / 2e3, p / 1e3, t / p, n }'
done
