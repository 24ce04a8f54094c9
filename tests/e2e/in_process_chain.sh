#!/usr/bin/env bash
# The programs of spc-programs started by one another run in one process: a batch over the
# demo volume, headless, runs the data manager, the report program and PK-CAP in the process
# it started in, and leaves the very screen and print jobs that the same batch leaves with
# every program a process of its own (SPC_SEPARATE_PROCESSES=1). A program whose file is not
# a link to the same executable (a copy here) runs as a process of its own.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

# run NAME [ENV...]: the batch in a demo volume of its own, with the programs in NAME/bin.
run() {
  local dir=$E2E_DIR/$1
  shift
  mkdir -p "$dir/data"
  "$E2E_BIN/spc_demo" "$dir/data" >/dev/null
  # The key script runs out at the product menu after the batch: exit status 3. (The leak
  # check of a sanitizer build cannot run under strace; the other tests run it.)
  local status=0
  (cd "$dir/data" && env SPC_COST_LOG="$dir/cost.log" "$@" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -e trace=execve -e signal=none -o "$dir/starts" "$dir/bin/IRX-MAN" \
    --keys '"7" Enter' --dump >"$dir/screen.txt" 2>&1) || status=$?
  [ "$status" = 3 ] || e2e_fail "the batch of $dir ended with status $status"
  grep -q "PRODUCT MENU" "$dir/screen.txt" || e2e_fail "the batch of $dir did not end at its menu"
}
# execs NAME PROGRAM: how often PROGRAM's file was started as a process (strace's execve
# lines); starts NAME PROGRAM: how often the program ran (its lines in the cost log).
execs() { grep -c "execve(\"[^\"]*/$2\"" "$E2E_DIR/$1/starts" || true; }
starts() { awk -v p="$2" '$2 == p' "$E2E_DIR/$1/cost.log" | wc -l; }

for name in one separate copied; do mkdir -p "$E2E_DIR/$name/bin"; done
# Links kept, as installed.
cp -a "$E2E_BIN"/{spc-programs,IRX-MAN,IRX-REPA,PK-CAP,spc-print} "$E2E_DIR/one/bin/"
cp -a "$E2E_BIN"/{spc-programs,IRX-MAN,IRX-REPA,PK-CAP,spc-print} "$E2E_DIR/separate/bin/"
cp -a "$E2E_BIN"/{spc-programs,IRX-MAN,IRX-REPA,spc-print} "$E2E_DIR/copied/bin/"
cp "$E2E_BIN/PK-CAP" "$E2E_DIR/copied/bin/PK-CAP"

run one
run separate SPC_SEPARATE_PROCESSES=1
run copied

charts=$(starts one IRX-REPA)
[ "$charts" -ge 6 ] || e2e_fail "the batch charted only $charts characteristics"
[ "$(starts one PK-CAP)" = "$charts" ] || e2e_fail "PK-CAP ran $(starts one PK-CAP) times for $charts charts"
[ "$(execs one IRX-MAN)" = 1 ] && [ "$(execs one IRX-REPA)" = 0 ] && [ "$(execs one PK-CAP)" = 0 ] ||
  e2e_fail "the chain started processes: $(grep -c execve "$E2E_DIR/one/starts") starts"
[ "$(execs separate IRX-REPA)" = "$charts" ] && [ "$(execs separate PK-CAP)" = "$charts" ] ||
  e2e_fail "with separate processes IRX-REPA started $(execs separate IRX-REPA) times"
[ "$(execs copied PK-CAP)" = "$charts" ] ||
  e2e_fail "a copied PK-CAP started $(execs copied PK-CAP) times as a process, not at each start"
[ "$(execs copied IRX-REPA)" -lt "$charts" ] ||
  e2e_fail "the report program, a link, was started as a process at every start"

# The same screen and the same jobs, byte for byte, however the programs ran.
for name in separate copied; do
  diff "$E2E_DIR/one/screen.txt" "$E2E_DIR/$name/screen.txt" >/dev/null ||
    e2e_fail "the screen at the end differs with $name programs"
  (cd "$E2E_DIR/one/data/PRINTS" && ls *.PRN) >"$E2E_DIR/jobs-one"
  (cd "$E2E_DIR/$name/data/PRINTS" && ls *.PRN) >"$E2E_DIR/jobs-$name"
  diff "$E2E_DIR/jobs-one" "$E2E_DIR/jobs-$name" >/dev/null || e2e_fail "other jobs with $name programs"
  while read -r job; do
    cmp -s "$E2E_DIR/one/data/PRINTS/$job" "$E2E_DIR/$name/data/PRINTS/$job" ||
      e2e_fail "job $job differs with $name programs"
  done <"$E2E_DIR/jobs-one"
done
echo "in-process chain: $charts characteristics, one process; the same screen and jobs"
