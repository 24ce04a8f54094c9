#!/usr/bin/env bash
# The moving range chart in a real terminal: its labels read as text at their cells, the
# print menu over it, "N" puts the screen in the printer's job as a picture page, "E"
# without PLOTDRV.EXE brings the menu's note, and with it CHARTPLT writes the chart as PDF
# and SVG and hands back to the report menu.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

e2e_start 80 25 tmux-256color \
  '"$BIN/spc_report_block" . -- "$BIN/IRX-REPA"; echo "EXITED-$?"'
e2e_wait_for "REPORT SELECTION"
e2e_keys 2 Enter
e2e_wait_for "INDIVIDUALS"
screen=$(e2e_screen)
# cols ROW FIRST LAST: the characters of ROW from column FIRST to LAST.
cols() {
  local line
  line=$(sed -n "$1p" <<<"$screen")
  echo "${line:$(($2 - 1)):$(($3 - $2 + 1))}"
}
[ "$(cols 6 42 51)" = "UCL =11.15" ] || e2e_fail "UCL label: $(cols 6 1 80)"
[ "$(cols 8 42 52)" = "XB  =10.250" ] || e2e_fail "centre label: $(cols 8 1 80)"
[ "$(cols 13 16 16)" = "5" ] || e2e_fail "sample label: $(cols 13 1 80)"
[ "$(cols 14 50 80)" = "** CONTROL LIMITS CALCULATED **" ] || e2e_fail "panel: $(cols 14 1 80)"
grep -qP '[\x{2801}-\x{28FF}]' <<<"$(cols 6 11 40)" || e2e_fail "no UCL line: $(cols 6 1 80)"

e2e_keys P
e2e_wait_for "<N>   Normal Printout"
e2e_keys F2
e2e_wait_gone "Normal Printout"
e2e_keys n
e2e_wait_file PRINTS/PRINT-0001.PDF
[ -s "$E2E_DIR/PRINTS/PRINT-0001-1.PNG" ] || e2e_fail "no picture of the screen print"
[ "$(tail -c 1 "$E2E_DIR/PRINTS/PRINT-0001.PRN" | od -An -tu1 | tr -d ' ')" = 12 ] ||
  e2e_fail "the screen print is not followed by a form feed"
e2e_wait_for "ENTER SELECTION:"

e2e_keys 2 Enter
e2e_wait_for "INDIVIDUALS"
e2e_keys e
e2e_wait_for "*** Enhanced Printout not"

touch "$E2E_DIR/PLOTDRV.EXE"
e2e_keys 2 Enter
e2e_wait_for "INDIVIDUALS"
e2e_keys E
e2e_wait_for "THE CHART IS IN"
e2e_wait_file PRINTS/CHART-0001.SVG
pdftotext -layout "$E2E_DIR/PRINTS/CHART-0001.PDF" - | grep -qF "UCL =11.15" ||
  e2e_fail "the plotted chart lacks its UCL label"
e2e_keys Enter
e2e_wait_for "REPORT SELECTION"
e2e_keys F10
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"

# The monochrome display: the same labels at the same cells, and the program stays in its
# graphics mode for the menu.
e2e_start 80 25 tmux-256color \
  '"$BIN/spc_report_block" . H -- "$BIN/IRX-REPA"; echo "EXITED-$?"'
e2e_wait_for "REPORT SELECTION"
e2e_keys 2 Enter
e2e_wait_for "INDIVIDUALS"
screen=$(e2e_screen)
[ "$(cols 6 42 51)" = "UCL =11.15" ] || e2e_fail "H: UCL label: $(cols 6 1 80)"
[ "$(cols 25 16 16)" = "5" ] || e2e_fail "H: range sample label: $(cols 25 1 80)"
e2e_keys p
e2e_wait_for "<E>   Enhanced Printout"
e2e_keys F2 F2
e2e_wait_for "ENTER SELECTION:"
e2e_keys F10
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
# A published set (ten flow rates of a new process; mean 50.81, MR-bar 1.8778) handed over
# with the data manager's own arithmetic: the labels worked out by hand, on both displays.
printf 'T %s\n' 49.6 47.6 49.9 51.3 47.8 51.2 52.6 52.4 53.6 52.1 >"$E2E_DIR/flow.txt"
for display in C H; do
  e2e_start 80 25 tmux-256color \
    "\"\$BIN/spc_report_block\" . $display 'T ' 8 flow.txt -- \"\$BIN/IRX-REPA\"; echo \"EXITED-\$?\""
  e2e_wait_for "REPORT SELECTION"
  e2e_keys 2 Enter
  e2e_wait_for "INDIVIDUALS"
  screen=$(e2e_screen)
  [ "$(cols 4 1 5)" = "55.80" ] || e2e_fail "$display: top value label: $(cols 4 1 80)"
  [ "$(cols 12 1 5)" = "42.49" ] || e2e_fail "$display: axis value label: $(cols 12 1 80)"
  [ "$(cols 4 42 51)" = "UCL =55.80" ] || e2e_fail "$display: UCL label: $(cols 4 1 80)"
  [ "$(cols 7 42 52)" = "XB  =50.810" ] || e2e_fail "$display: centre label: $(cols 7 1 80)"
  [ "$(cols 10 42 51)" = "LCL =45.82" ] || e2e_fail "$display: LCL label: $(cols 10 1 80)"
  [ "$(cols 16 42 51)" = "UCL = 6.14" ] || e2e_fail "$display: UCLR label: $(cols 16 1 80)"
  [ "$(cols 22 42 52)" = "MRB = 1.878" ] || e2e_fail "$display: MRB label: $(cols 22 1 80)"
  [ "$(cols 20 1 5)" = " 3.07" ] || e2e_fail "$display: range label: $(cols 20 1 80)"
  [ -z "$(cols 13 50 80 | tr -d " ")" ] || e2e_fail "$display: message: $(cols 13 1 80)"
  e2e_keys F2
  e2e_wait_for "ENTER SELECTION:"
  e2e_keys F10
  e2e_wait_for "SPC PACKAGE MENU"
  e2e_keys 0
  e2e_wait_for "EXITED-0"
done
echo "control chart: ok"
