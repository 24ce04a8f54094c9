#!/usr/bin/env bash
# The gage library in a real terminal, started from the package menu: the gages of CALGAGES
# are listed in the frame of the calibration data base's screens, one is changed and one is
# added, down to the bytes of the file, and Esc leads back to the package menu.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

gage() { printf '%-1s%-20s%-20s%-50s%-1s%-8s' "$1" "$2" "$3" "" "$4" ""; }
{
  gage " " "MIC-001" "OUTSIDE MICROMETER" Y
  gage " " "CAL-017" "DIAL CALIPER" N
} >"$E2E_DIR/CALGAGES"

e2e_start 80 25 tmux-256color '"$BIN/PK-MAN"; echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "6. CALIBRATION GAGE LIBRARY"
e2e_keys 6
e2e_wait_for "Calibration Data Base - Gage Library"
e2e_wait_for "Default Data Drive and Subdirectory: C:\\"
e2e_keys F1
e2e_wait_for "DIAL CALIPER"
screen=$(e2e_screen)
[[ $(sed -n 1p <<<"$screen") == ╔══*══╗ ]] || e2e_fail "top frame line"
[[ $(sed -n 3p <<<"$screen") == ╠══*══╣ ]] || e2e_fail "separator under the title"
[[ $(sed -n 6p <<<"$screen") == "║ 2      CAL-017                 DIAL CALIPER          N"* ]] ||
  e2e_fail "gage 2's row: $(sed -n 6p <<<"$screen")"
e2e_wait_for "2 gages in C:\\CALGAGES"

# Gage 2 takes transfers from now on: byte 191 of the file, and nothing else, changes.
cp "$E2E_DIR/CALGAGES" "$E2E_DIR/before"
e2e_keys 2 Enter
e2e_wait_for "Calibration Data Base - Gage 2"
e2e_keys C-Left Y F1
e2e_wait_for "Gage 2 saved."
changed=$({ cmp -l "$E2E_DIR/before" "$E2E_DIR/CALGAGES" || true; } | awk '{print $1}' | tr '\n' ' ')
[ "$changed" = "192 " ] || e2e_fail "bytes changed (from 1): $changed"

e2e_keys F3
e2e_wait_for "Calibration Data Base - New Gage"
e2e_keys plug-9 Enter 'thread plug' F1
e2e_wait_for "Gage 3 added."
[ "$(stat -c %s "$E2E_DIR/CALGAGES")" = 300 ] || e2e_fail "CALGAGES is not three records"
[ "$(tail -c 100 "$E2E_DIR/CALGAGES" | head -c 12)" = " PLUG-9     " ] || e2e_fail "gage 3"
[ "$(cat "$E2E_DIR/GAGE-LIB.CFG" 2>/dev/null)" = "" ] || e2e_fail "a directory remembered unasked"

e2e_keys Escape
e2e_wait_for "Default Data Drive and Subdirectory:"
e2e_keys Escape
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
e2e_expect_restored "the gage library"
echo "gage library: ok"
