#!/usr/bin/env bash
# Memory of a CSV import in PK-ENT: the peak resident memory of the package's one process
# (PK-MAN, the data manager and PK-ENT start one another in it; /usr/bin/time -v keeps the
# peak across the starts) refusing a 100 MB CSV file and importing another, beside the floor:
# the same run on a 1 KB file. Headless on the demo data set: product 4, study 1 of 30
# samples, one characteristic of one reading (75-byte sample records).
#   scripts/bench-import.sh [BIN_DIR]    (BIN_DIR: other builds of the programs, to compare)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${1:-}" ]; then
  [ -d build ] || bash scripts/build.sh build
  cmake --build build --target PK-MAN IRX-MAN PK-ENT spc_demo >/dev/null
fi
bin=${1:-$PWD/build/bin}
demo=$PWD/build/bin/spc_demo
if [ ! -x /usr/bin/time ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq time
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A heading and `lines` copies of `line`, CR LF ended.
csv() {
  awk -v n="$2" -v line="$3" 'BEGIN {
    printf "DATE,TIME,COMMENT,LENGTH\r\n"
    for (i = 0; i < n; i++) printf "%s\r\n", line
  }' >"$work/$1.csv"
}
# 3.85 million good lines: refused whole, as the study cannot hold that many samples.
csv refused 3850000 '4/1/00,08:00,LOT 9,25.001'
# 32,000 samples whose comments end in 3,100 blanks (blanks around a field do not count).
csv imported 32000 "4/1/00,08:00,LOT 9$(printf '%3100s' ''),25.001"
csv floor 40 '4/1/00,08:00,LOT 9,25.001'

# Imports $2 on a fresh demo data set; leaves the peak in kb, the wall time in seconds and the
# panel's first message row in message.
run() {
  local dir=$work/$1
  "$demo" "$dir" >/dev/null
  cp "$2" "$dir/BIG.CSV"
  (cd "$dir" && /usr/bin/time -v -o "$dir/time.txt" "$bin/PK-MAN" \
    --keys '"1" "2" Enter "4" Enter PgDn PgDn "1" Enter F3 "BIG.CSV" Enter' \
    >"$dir/screen.txt" 2>&1) || true
  kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$dir/time.txt")
  seconds=$(awk '/Elapsed \(wall clock\)/ {n = split($NF, t, ":"); print t[n] + 60 * t[n - 1]}' \
    "$dir/time.txt")
  local said='[0-9]+ SAMPLES IMPORTED\.|OVER 32767 SAMPLES IN STUDY|CSV LINE [0-9]+ REFUSED:'
  message=$(grep -o -E "$said" "$dir/screen.txt" | head -n 1)
  if [ -z "$message" ]; then
    echo "no import message on the screen of $1:" >&2
    cat "$dir/screen.txt" >&2
    exit 1
  fi
}

mb() { awk -v kb="$1" 'BEGIN {printf "%.1f", kb / 1024}'; }
size() { awk -v b="$(stat -c %s "$1")" 'BEGIN {printf "%.0f MB", b / 1e6}'; }

run floor "$work/floor.csv"
floor_kb=$kb
printf '%-40s peak %6s MB resident  %5.2f s  %s\n' "floor: 1 KB, 40 samples" \
  "$(mb "$kb")" "$seconds" "$message"
# What the import may hold beyond the floor: the study's room as 75-byte records.
bound_kb=$((floor_kb + (32767 - 30) * 75 / 1024 + 1024))
for case in refused imported; do
  run "$case" "$work/$case.csv"
  label="$(size "$work/$case.csv") $case"
  printf '%-40s peak %6s MB resident  %5.2f s  %s\n' "$label" "$(mb "$kb")" "$seconds" "$message"
  printf '%-40s %+.1f MB beside the floor; bound %s MB (floor, room, 1 MB): %s\n' "" \
    "$(awk -v a="$kb" -v b="$floor_kb" 'BEGIN {print (a - b) / 1024}')" "$(mb "$bound_kb")" \
    "$([ "$kb" -le "$bound_kb" ] && echo within || echo NOT within)"
done
