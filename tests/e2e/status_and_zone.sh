#!/usr/bin/env bash
# The status report and the zone program in a real 80 x 25 terminal, started from the data
# manager as a user starts them: option 8 writes PK-TMP and starts PK-STA afresh, whose report
# prints and leaves for the package menu; option 9 starts ZONEMULT, whose charts show as text
# and braille cells, and F2 there brings back the product menu.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"
"$E2E_BIN/spc_demo" "$E2E_DIR/data" >/dev/null

e2e_start 80 25 tmux-256color \
  'cd data; SPC_GRAPHICS=braille "$BIN/PK-MAN"; echo "EXITED-$?"; stty -g >../stty-after.txt'
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 1
e2e_wait_for "PRODUCT MENU"
e2e_keys 8 Enter
e2e_wait_for "VOLUME (A-J):"
e2e_wait_for "MACHINING CELL 4"
[ "$(cat "$E2E_DIR/data/PK-TMP")" = $'IRX\r' ] || e2e_fail "PK-TMP: $(cat -v "$E2E_DIR/data/PK-TMP")"
e2e_keys Enter
e2e_wait_for "PRODUCT     1 BRACKET ASSY"
e2e_wait_for " 1 HOLE DIAMETER    25   12.5009   12.482   12.520"
e2e_wait_for "PAGE 1 OF 1"
e2e_keys p
e2e_wait_for "THE STATUS REPORT IS PRINTED."
e2e_wait_file "data/PRINTS/PRINT-0001.PRN"
grep -qF "PRODUCT     4 GAUGE BLOCK" "$E2E_DIR/data/PRINTS/PRINT-0001.PRN" ||
  e2e_fail "the printout lacks the last product"
e2e_keys F2
e2e_wait_for "SPC PACKAGE MENU"

e2e_keys 1
e2e_wait_for "PRODUCT MENU"
e2e_keys 2 Enter
e2e_wait_for "PRODUCT SELECTION"
e2e_keys 1 Enter
e2e_wait_for "PRODUCT: BRACKET ASSY"
e2e_keys 9 Enter
e2e_wait_for "ZONE ANALYSIS / MULTI CHARTS"
e2e_keys 1 Enter
e2e_wait_for "ZONE CHART  BRACKET ASSY  STUDY 3  CHAR. 1 HOLE DIAMETER"
e2e_wait_for "SIGNALS (SUM 8+):"
e2e_keys PgDn
e2e_wait_for "CHAR. 2 FLATNESS"
e2e_keys F2
e2e_wait_for "1. ZONE CHART"
e2e_keys 2 Enter
e2e_wait_for "MULTI CHARTS BRACKET ASSY STUDY 3"
e2e_wait_for "3 HARDNESS"
e2e_keys F2
e2e_wait_for "2. MULTI CHARTS"
e2e_keys F2
e2e_wait_for "PRODUCT MENU"
e2e_wait_for "PRODUCT: BRACKET ASSY"
e2e_keys F10
e2e_wait_for "ARE YOU SURE? Y/N"
e2e_keys y
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
e2e_expect_restored "PK-MAN after the status report and the zone program"
echo "status and zone: ok"
