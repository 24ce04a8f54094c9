#!/usr/bin/env bash
# A gage study's results reach the calibration data base in a real terminal: GR-FULL imports
# its readings from a CSV file, its transfer saves the study and starts CALXFER, gage 2 is
# chosen from the list, its transfer file gets the three records of the transfer, and GR-FULL
# is started again with the study.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

# Three gages, all taking transfers; gage 3 is an empty entry.
gage() { printf '%-1s%-20s%-20s%-50s%-1s%-8s' "$1" "$2" "$3" "" "$4" ""; }
{
  gage " " "MIC-001" "OUTSIDE MICROMETER" Y
  gage " " "CAL-017" "DIAL CALIPER" Y
  gage D "" "" Y
} >"$E2E_DIR/CALGAGES"
# Three appraisers measure ten parts three times.
{
  echo PART,APPRAISER,TRIAL,READING
  for a in A B C; do
    for p in 1 2 3 4 5 6 7 8 9 10; do
      for t in 1 2 3; do
        echo "$p,$a,$t,$(((p * 37 + t * 3 + ${#a}) % 50)).$(((p * 7 + t) % 10))"
      done
    done
  done
} >"$E2E_DIR/FULL.CSV"

e2e_start 80 25 tmux-256color '"$BIN/GR-FULL"; echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "GAGE STUDY MENU"
e2e_keys 3 Enter
e2e_wait_for "CSV FILE TO IMPORT:"
e2e_keys FULL.CSV Enter
e2e_wait_for "90 READINGS IMPORTED:"
e2e_keys 1 Enter
e2e_wait_for "STUDY SET-UP"
e2e_keys CAL-017 Enter Enter bore F1
e2e_wait_for "GAGE ID: CAL-017"
# The study is not saved yet: the save screen comes first, with the gage id as the name.
e2e_keys 6 Enter
e2e_wait_for "STUDY NAME: CAL-017"
e2e_keys Enter
e2e_wait_for "Gage Capability Results Transfer to Calibration Data Base"
e2e_wait_for "Default Data Drive and Subdirectory: C:\\"
e2e_keys F1
e2e_wait_for "Calibration Data Base - Gage File Retrieve"
e2e_wait_for "DIAL CALIPER"
e2e_wait_for "Empty"
e2e_keys 3 Enter
e2e_wait_for "Selected Gage File is Empty, Re-enter."
e2e_keys BSpace 2 Enter
e2e_wait_for "BACK FROM CALXFER WITH"
e2e_wait_for "THE STUDY CAL-017."
e2e_wait_for "VALUES ENTERED 90 OF 90"
[ -f "$E2E_DIR/GAGE/CAL-017.GRF" ] || e2e_fail "the study was not saved before the transfer"
[ "$(stat -c %s "$E2E_DIR/CALX-2")" = 330 ] || e2e_fail "CALX-2 is not three 110-byte records"
[ "$(head -c 14 "$E2E_DIR/CALX-2")" = "N3LONG METHOD " ] || e2e_fail "CALX-2 begins: $(head -c 20 "$E2E_DIR/CALX-2")"
[ "$(head -c 61 "$E2E_DIR/CALX-2" | tail -c 14)" = "CAL-017 / BORE" ] ||
  e2e_fail "result text A: $(head -c 92 "$E2E_DIR/CALX-2" | tail -c 45)"
e2e_keys F2
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
e2e_expect_restored "the gage transfer"
echo "gage transfer: ok"
