#!/usr/bin/env bash
# The signals view in a real terminal: a batch chart of a hundred samples under stored limits
# (UCL' 25.030, LCL' 24.970), samples 80 and 89 above UCL' and a run above the centre line from
# 39 to 49, whose message line names nothing. "s" lists those points, F3 and "r" page and
# change the rule set, F2 goes back to the chart with the points marked, F2 again to the menu.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

{
  echo "L 24.970 25.030 0.040"
  for ((s = 1; s <= 100; s++)); do
    # Above, below, above, above the centre line in turn; moving ranges about MR-bar'.
    v=(25.010 24.998 25.015 25.005)
    value=${v[$(((s - 1) % 4))]}
    if ((s >= 40 && s <= 49)); then
      run=(25.005 25.020 25.012)
      value=${run[$(((s - 40) % 3))]}
    fi
    ((s == 80 || s == 89)) && value=25.035
    echo "T $value"
  done
} >"$E2E_DIR/batch.txt"

e2e_start 80 25 tmux-256color \
  '"$BIN/spc_report_block" . C "T " 8 batch.txt -- "$BIN/IRX-REPA"; echo "EXITED-$?"'
e2e_wait_for "REPORT SELECTION"
e2e_keys 2 Enter
e2e_wait_for "S  TO SEE SIGNALS"
e2e_expect_not "MARKED BY"
e2e_keys s
e2e_wait_for "OUT-OF-CONTROL SIGNALS"
e2e_wait_for "   80   INDIVIDUAL   25.04      BEYOND CONTROL LIMIT (ABOVE UCL)"
e2e_wait_for "   89   INDIVIDUAL   25.04      BEYOND CONTROL LIMIT (ABOVE UCL)"
e2e_wait_for "   45   INDIVIDUAL   25.01      RUN ABOVE CENTRE LINE (7 IN A ROW)"
e2e_wait_for "PAGE  1 OF  1    7 SIGNALS"
e2e_keys r r
e2e_wait_for "RULES: NELSON RULES"
e2e_wait_for "PAGE  1 OF  5"
e2e_keys F3
e2e_wait_for "PAGE  2 OF  5"
e2e_keys PageDown
e2e_wait_for "PAGE  3 OF  5"
e2e_keys PageUp
e2e_wait_for "PAGE  2 OF  5"
e2e_keys r
e2e_wait_for "RULES: CHART TESTS"
e2e_keys F2
e2e_wait_for "7 POINTS MARKED BY"
e2e_wait_for "CHART TESTS"
e2e_wait_for "UCL'=25.03"
e2e_keys F2
e2e_wait_for "ENTER SELECTION:"
e2e_keys F10
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
echo "chart signals: ok"
