#!/usr/bin/env bash
# Batch reporting in a real terminal: product menu option 7 over the demo volume walks every
# characteristic through the report program and PK-CAP and comes back to the product menu,
# leaving one job a characteristic in PRINTS/ (the chart, then its capability report); PK-CAP's capability screen from
# the report menu and its printout.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

e2e_start 80 25 tmux-256color \
  '"$BIN/spc_demo" . && "$BIN/IRX-MAN"; echo "EXITED-$?"'
e2e_wait_for "PRODUCT MENU"
e2e_keys 7 Enter
# The walk is over when the count of jobs stays and the product menu is back.
jobs() { find "$E2E_DIR" -path "*/PRINTS/*.PRN" | wc -l; }
last=-1
for i in $(seq 100); do
  now=$(jobs)
  [ "$now" -gt 0 ] && [ "$now" = "$last" ] && break
  last=$now
  sleep 0.2
done
e2e_wait_for "ENTER OPTION:"
e2e_wait_for "7. BATCH REPORTING FOR CURRENT VOLUME"
e2e_expect_not "PRESS <F1> TO EXIT BATCH REPORTING"
# One job a characteristic: the chart's picture, its ten empty lines, the capability report.
reports=$(grep -l "CAPABILITY REPORT" "$E2E_DIR"/PRINTS/*.PRN | wc -l)
# The print helper turns each screen picture into a PNG after the job ends: wait for them all.
for i in $(seq 150); do
  pictures=$(find "$E2E_DIR/PRINTS" -name 'PRINT-*-1.PNG' | wc -l)
  [ "$pictures" = "$reports" ] && break
  sleep 0.2
done
[ "$reports" -ge 6 ] || e2e_fail "only $reports capability reports: $(ls "$E2E_DIR/PRINTS")"
[ "$(jobs)" = "$reports" ] || e2e_fail "$(jobs) jobs for $reports capability reports"
[ "$pictures" = "$reports" ] || e2e_fail "$pictures chart pictures for $reports reports"
grep -qF "CHARACTERISTIC NO.  3  HARDNESS" "$E2E_DIR"/PRINTS/*.PRN ||
  e2e_fail "the third characteristic of the first product has no report"

# F1 while the data manager walks a volume of 4,000 characteristics (some seconds, with the
# programs in one process): the package menu, at once.
mkdir "$E2E_DIR/big"
"$E2E_BIN/spc_bench_volume" "$E2E_DIR/big" 400 10 100
e2e_start 80 25 tmux-256color 'cd big && "$BIN/IRX-MAN"; echo "EXITED-$?"'
e2e_wait_for "PRODUCT MENU"
e2e_keys 7 Enter
sleep 0.3
e2e_keys F1
e2e_wait_for "SPC PACKAGE MENU"
done_jobs=$(find "$E2E_DIR/big" -path "*/PRINTS/*.PRN" | wc -l)
[ "$done_jobs" -lt 4000 ] || e2e_fail "F1 did not stop the walk: $done_jobs jobs"
e2e_keys 0
e2e_wait_for "EXITED-0"

# The capability report from the report menu: option 4, the set-up, PK-CAP and back.
e2e_start 80 25 tmux-256color \
  '"$BIN/spc_report_block" . -- "$BIN/IRX-REPA"; echo "EXITED-$?"'
e2e_wait_for "REPORT SELECTION"
e2e_keys 4 Enter
e2e_wait_for "SELECT OPTION FOR CELL DETERMINATION:"
e2e_keys Enter Enter
e2e_wait_for "CAPABILITY"
e2e_wait_for "TOLERANCING       : BI-LATERAL"
e2e_wait_for "<P> PRINT REPORT"
reports() { grep -ls "CAPABILITY REPORT" "$E2E_DIR"/PRINTS/*.PRN | wc -l; }
before=$(reports)
e2e_keys p
for i in $(seq 100); do
  [ "$(reports)" -gt "$before" ] && break
  sleep 0.05
done
[ "$(reports)" -gt "$before" ] || e2e_fail "no capability printout"
e2e_keys F2
e2e_wait_for "REPORT SELECTION"
echo "batch reporting: ok"
