#!/usr/bin/env bash
# Runs the built spc-batch on small volumes made by spc_bench_volume: the PDFs it lists are
# there when it returns, a second batch lists only its own jobs, and each case it refuses
# ends it with status 1 and its reason on standard error.
# Usage: tests/scripts/spc_batch_test.sh BIN_DIR
set -uo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/spc-batch-test.XXXXXX")
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
unset SPC_SESSION_LOCK_FD
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_refusal CASE TEXT COMMAND...: status 1 and TEXT in the last line on stderr.
expect_refusal() {
  local name=$1 text=$2 status
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 1 ] || fail "$name: status $status, not 1: $(cat "$work/err")"
  tail -n 1 "$work/err" | grep -q "$text" || fail "$name: no '$text' in: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "$name: printed on stdout: $(cat "$work/out")"
}

# Two products of two characteristics: four reports.
"$bin/spc_bench_volume" "$work/vol" 2 2 20 || fail "spc_bench_volume"

# check_listed RUN FIRST COUNT: the run's stdout names COUNT PDFs, numbered on from FIRST,
# each there and whole.
check_listed() {
  local run=$1 first=$2 count=$3 n=0 path
  [ "$(wc -l <"$work/$run.out")" = "$count" ] || fail "$run: $(wc -l <"$work/$run.out") lines"
  while read -r path; do
    want=$(printf '%s/vol/PRINTS/PRINT-%04d.PDF' "$work" $((first + n)))
    [ "$path" = "$want" ] || fail "$run: listed $path, not $want"
    [ "$(head -c 5 "$path" 2>/dev/null)" = "%PDF-" ] || fail "$run: $path is not a PDF"
    n=$((n + 1))
  done <"$work/$run.out"
}

"$bin/spc-batch" "$work/vol" >"$work/first.out" 2>"$work/first.err"
status=$?
[ "$status" = 0 ] || fail "first batch: status $status: $(cat "$work/first.err")"
check_listed first 1 4
# Not a terminal: plain lines, the last one with every report and its PDF.
grep -q $'\r' "$work/first.err" && fail "first batch: a bar on a file"
tail -n 1 "$work/first.err" | grep -q "4/4 reports, 4 PDFs" ||
  fail "first batch: last progress line: $(tail -n 1 "$work/first.err")"

# A second batch on the same data set (from another directory, the path relative) lists its
# own jobs only.
(cd "$work" && "$bin/spc-batch" --volume a vol >"$work/second.out" 2>"$work/second.err")
status=$?
[ "$status" = 0 ] || fail "second batch: status $status: $(cat "$work/second.err")"
check_listed second 5 4

# The refusals, each before anything is printed.
mkdir "$work/empty"
expect_refusal "no SP.DAT" "no SP.DAT" "$bin/spc-batch" "$work/empty"
expect_refusal "no products" "volume B has no products" "$bin/spc-batch" --volume B "$work/vol"
printf 'STATE=OFFLINE\n' >"$work/vol/PRINTER"
expect_refusal "printer off line" "printer is off line" "$bin/spc-batch" "$work/vol"
# A printer whose folder cannot be made fails on the first job: the data manager's chain
# stops at the device-error prompt.
printf 'FOLDER=SP.DAT/PRINTS\n' >"$work/vol/PRINTER"
expect_refusal "printer failed" "the printer failed: DEVICE ERROR" "$bin/spc-batch" "$work/vol"
rm "$work/vol/PRINTER"

# Another session holds the data set's lock.
# (the lock's holder is the process killed after: the shell becomes the sleep)
(
  exec 9<"$work/vol/IRXDATA"
  flock -n 9 && exec sleep 60
) &
holder=$!
sleep 0.3
expect_refusal "in use" "in use by another session" "$bin/spc-batch" "$work/vol"
kill "$holder"
wait "$holder" 2>/dev/null
holder=

# A renderer slow to start: the chain is long done before the first PDF, and its end (a
# headless run's) waits for the renderer, so every PDF listed is there all the same.
mkdir "$work/bin"
cp "$bin"/IRX-MAN "$bin"/IRX-REPA "$bin"/PK-CAP "$bin"/PK-MAN "$bin"/spc-batch "$work/bin/"
printf '#!/bin/sh\nsleep 1\nexec "%s/spc-print" "$@"\n' "$bin" >"$work/bin/spc-print"
chmod +x "$work/bin/spc-print"
"$work/bin/spc-batch" "$work/vol" >"$work/slow.out" 2>"$work/slow.err"
status=$?
[ "$status" = 0 ] || fail "slow renderer: status $status: $(cat "$work/slow.err")"
check_listed slow 9 4

# Programs without the PDF helper: the jobs are made, their PDFs are not.
rm "$work/bin/spc-print"
expect_refusal "no renderer" "the printer failed: no PDF for" "$work/bin/spc-batch" "$work/vol"

# The command line.
"$bin/spc-batch" --help | grep -q "usage: spc-batch \[--volume A-J\] DIR" || fail "--help"
"$bin/spc-batch" --version | grep -q "^spc-batch (SPC package)" || fail "--version"
for args in "--volume K $work/vol" "--volume" "" "$work/vol $work/vol" "--quiet $work/vol"; do
  # shellcheck disable=SC2086
  "$bin/spc-batch" $args >/dev/null 2>&1
  status=$?
  [ "$status" = 2 ] || fail "'$args': status $status, not 2"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "spc-batch: all cases passed"
