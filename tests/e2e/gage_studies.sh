#!/usr/bin/env bash
# The gage studies in a real terminal: GR-SLOPE's results and its chart on the graphics screen
# (shown as text and braille in tmux), the chart printed; then GR-BIAS run unattended from the
# shell, a good file printed as one job with its PDF, a bad option said on stderr with nothing
# printed, and the terminal as it was after each.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

{
  echo REFERENCE,READING
  for r in 2 4 6 8 10; do
    for t in 1 2 3 4 5 6; do echo "$r,$r.$(((r * 3 + t * 7) % 10))"; done
  done
} >"$E2E_DIR/SLOPE.CSV"
{
  echo READING
  for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo "6.$(((i * 7) % 10))"; done
} >"$E2E_DIR/BIAS.CSV"

e2e_start 80 25 tmux-256color '"$BIN/GR-SLOPE"; echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "GAGE STUDY MENU"
e2e_wait_for "GAGE LINEARITY"
e2e_keys 3 Enter SLOPE.CSV Enter
e2e_wait_for "30 READINGS IMPORTED:"
e2e_keys 4 Enter
e2e_wait_for "INTERCEPT"
e2e_wait_for "%LINEARITY"
e2e_wait_for "<F3> CHART"
e2e_keys F3
e2e_wait_for "REFERENCE VALUE"
e2e_wait_for "<P> PRINT SCREEN"
e2e_keys p
e2e_wait_file PRINTS/PRINT-0001.PDF
e2e_keys F2
e2e_wait_for "PAGE 1 OF 2"
e2e_keys NPage
e2e_wait_for "AVERAGE BIAS BY REFERENCE"
e2e_keys F2
e2e_wait_for "GAGE STUDY MENU"
e2e_keys F2
e2e_wait_for "ARE YOU SURE? Y/N"
e2e_keys y
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
e2e_expect_restored "GR-SLOPE"

# Unattended: the report and the chart as one job; the terminal given back; nothing else made.
rm -rf "$E2E_DIR/PRINTS"
e2e_start 80 25 tmux-256color '"$BIN/GR-BIAS" --import BIAS.CSV --reference 6 --tolerance .5 --print
echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "EXITED-0"
e2e_expect_restored "GR-BIAS --print"
e2e_wait_file PRINTS/PRINT-0001.PDF
[ -f "$E2E_DIR/PRINTS/PRINT-0001.PRN" ] || e2e_fail "no PRINT-0001.PRN"
grep -q "GAGE ACCURACY (BIAS)" "$E2E_DIR/PRINTS/PRINT-0001.PRN" || e2e_fail "the job holds no bias report"
[ ! -e "$E2E_DIR/PRINTS/PRINT-0002.PRN" ] || e2e_fail "more than one job"
[ ! -e "$E2E_DIR/GAGE" ] || e2e_fail "the unattended run made the study folder"

rm -rf "$E2E_DIR/PRINTS"
e2e_start 80 25 tmux-256color '"$BIN/GR-BIAS" --import BIAS.CSV --tolerance .5 --print 2>err.txt
echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "EXITED-2"
e2e_expect_restored "GR-BIAS with a bad option"
grep -qF "GR-BIAS: --reference is needed (usage: GR-BIAS --import FILE --reference R" \
  "$E2E_DIR/err.txt" || e2e_fail "stderr: $(cat "$E2E_DIR/err.txt")"
[ ! -e "$E2E_DIR/PRINTS" ] || e2e_fail "a bad option printed"
echo "gage studies: ok"
