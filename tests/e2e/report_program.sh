#!/usr/bin/env bash
# The report program in a real terminal: its menu from a handed-over shared block, the data
# table with its corrective action codes, a printout kept as bytes and PDF in PRINTS/, a
# printer off line that F10 retries once it is back, and F10 to the package menu.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

e2e_start 80 25 tmux-256color \
  '"$BIN/spc_report_block" . -- "$BIN/IRX-REPA"; echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "REPORT SELECTION"
e2e_wait_for "CHARACTERISTIC  NO.  1"
e2e_keys 1 Enter
e2e_wait_for "C/M: DIAMETER"
e2e_wait_for "COR. CODE: AVG: A1 RNG: R2"
e2e_wait_for "F3 TO SEE REST OF SAMPLES"
e2e_keys F3
e2e_wait_for "ALL SAMPLES SHOWN"
e2e_keys p
e2e_wait_file PRINTS/PRINT-0001.PDF
job="$E2E_DIR/PRINTS/PRINT-0001"
[ "$(head -c 1 "$job.PRN" | od -An -tu1 | tr -d ' ')" = 18 ] || e2e_fail "the printout does not start with 18"
[ "$(tail -c 1 "$job.PRN" | od -An -tu1 | tr -d ' ')" = 12 ] || e2e_fail "the printout does not end with 12"
pdftotext -layout "$job.PDF" - | grep -qF "Corrective Action Code: AVG: A1 RNG: R2" ||
  e2e_fail "the PDF lacks the code line"

# Off line: the device-error prompt, and the printout once the printer is back.
echo "STATE=OFFLINE" >"$E2E_DIR/PRINTER"
e2e_keys P
e2e_wait_for "DEVICE ERROR, CORRECT AND PRESS <F10>  or <F2> MENU"
[ ! -e "$E2E_DIR/PRINTS/PRINT-0002.PRN" ] || e2e_fail "an off-line printer took a job"
rm "$E2E_DIR/PRINTER"
e2e_keys F10
e2e_wait_file PRINTS/PRINT-0002.PDF
cmp -s "$job.PRN" "$E2E_DIR/PRINTS/PRINT-0002.PRN" || e2e_fail "the retried printout differs"

e2e_keys F2
e2e_wait_for "ENTER SELECTION:"
e2e_keys F10
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
e2e_expect_restored "the report program"
echo "report program: ok"
