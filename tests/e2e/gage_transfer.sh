#!/usr/bin/env bash
# A gage study's results reach the calibration data base in a real terminal: GR-FULL with a
# results file starts CALXFER, gage 2 is chosen from the list, its transfer file gets the
# three records of the transfer, and GR-FULL is started again.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

# Three gages, all taking transfers; gage 3 is an empty entry.
gage() { printf '%-1s%-20s%-20s%-50s%-1s%-8s' "$1" "$2" "$3" "" "$4" ""; }
{
  gage " " "MIC-001" "OUTSIDE MICROMETER" Y
  gage " " "CAL-017" "DIAL CALIPER" Y
  gage D "" "" Y
} >"$E2E_DIR/CALGAGES"
printf '%s\n' 'C:\' '' M N '' '' 'AVERAGE RANGE .0021' 'REPEATABILITY .0062' \
  'REPRODUCIBILITY .0011' 'R&R .0063' '% OF TOLERANCE 12.6' '12-22-2026' >"$E2E_DIR/RESULTS.TXT"

e2e_start 80 25 tmux-256color '"$BIN/GR-FULL" RESULTS.TXT; echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "Gage Capability Results Transfer to Calibration Data Base"
e2e_wait_for "Default Data Drive and Subdirectory: C:\\"
e2e_keys F1
e2e_wait_for "Calibration Data Base - Gage File Retrieve"
e2e_wait_for "DIAL CALIPER"
e2e_wait_for "Empty"
e2e_keys 3 Enter
e2e_wait_for "Selected Gage File is Empty, Re-enter."
e2e_keys BSpace 2 Enter
e2e_wait_for "Returned from CALXFER with the transfer block:"
[ "$(stat -c %s "$E2E_DIR/CALX-2")" = 330 ] || e2e_fail "CALX-2 is not three 110-byte records"
[ "$(head -c 14 "$E2E_DIR/CALX-2")" = "N3LONG METHOD " ] || e2e_fail "CALX-2 begins: $(head -c 20 "$E2E_DIR/CALX-2")"
e2e_keys x
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
e2e_expect_restored "the gage transfer"
echo "gage transfer: ok"
