#!/usr/bin/env bash
# The data manager in a real 80 x 25 terminal: from the package menu to the product menu on
# a new data set, the directories and label file of the first start, a second start, a change
# of volume, and the system-error message when SP.DAT is missing.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

# An empty data root: the data directories go into the working directory.
printf '\r\nC\r\nC\r\nE2E PLANT\r\n' >"$E2E_DIR/SP.DAT"

for start in first second; do
  e2e_start 80 25 tmux-256color '"$BIN/PK-MAN"; echo "EXITED-$?"; stty -g >stty-after.txt'
  e2e_wait_for "SPC PACKAGE MENU"
  e2e_keys 1
  e2e_wait_for "PRODUCT MENU"
  screen=$(e2e_screen)
  row() { sed -n "$1p" <<<"$screen"; }
  [[ $(row 1) == ╔IRX══════════"PRODUCT MENU"═════════??-??-????══╦"VOL: A "═*╗ ]] ||
    e2e_fail "top line of the $start start: $(row 1)"
  [[ $(row 4) == "║1. ENTER/EDIT PRODUCT"*"║IDENTIFICATION: "*║ ]] || e2e_fail "row 4: $(row 4)"
  [[ $(row 12) == "║9. ZONE ANALYSIS / MULTI CHARTS"*║ ]] || e2e_fail "row 12: $(row 12)"
  [[ $(row 13) == *"║ENTER OPTION: ■"*║ ]] || e2e_fail "row 13: $(row 13)"
  [[ $(row 24) == *"║<F2> EXIT   <F10> QUICK EXIT   ║" ]] || e2e_fail "row 24: $(row 24)"
  [ -d "$E2E_DIR/IRXDATA/A" ] || e2e_fail "no IRXDATA/A after the $start start"
  [ "$(cat "$E2E_DIR/IRXDATA/VOL-LBL")" = "$(printf '%200s' '')" ] ||
    e2e_fail "VOL-LBL is not 200 blanks after the $start start"
  if [ $start = second ]; then
    # Volume B with a label: the volume line shows it, and the label file keeps it.
    e2e_keys 4 Enter
    e2e_wait_for "VOLUME (A-J):"
    e2e_keys BSpace b Enter
    e2e_wait_for "LABEL:"
    e2e_keys "LINE 2" Enter
    e2e_wait_for "VOL: B LINE 2"
    [ "$(head -c 40 "$E2E_DIR/IRXDATA/VOL-LBL" | tail -c 20)" = "LINE 2              " ] ||
      e2e_fail "label of volume B: $(od -c "$E2E_DIR/IRXDATA/VOL-LBL" | head -3)"
    [ -d "$E2E_DIR/IRXDATA/B" ] || e2e_fail "no IRXDATA/B"
  fi
  # F10, Y: the package menu; 0 leaves it.
  e2e_keys F10
  e2e_wait_for "ARE YOU SURE? Y/N"
  e2e_keys y
  e2e_wait_for "SPC PACKAGE MENU"
  e2e_keys 0
  e2e_wait_for "EXITED-0"
  e2e_expect_restored "the $start start"
done

# Without SP.DAT the fresh start ends in the system-error message on row 25.
rm "$E2E_DIR/SP.DAT"
e2e_start 80 25 tmux-256color '"$BIN/IRX-MAN"; echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "SYSTEM ERROR #"
[[ $(e2e_screen | sed -n 25p) == "  SYSTEM ERROR #  53  AT LINE #  100 .  PRESS ANY KEY TO EXIT."* ]] ||
  e2e_fail "row 25: $(e2e_screen | sed -n 25p)"
e2e_keys x
e2e_wait_for "EXITED-0"
e2e_expect_restored "IRX-MAN without SP.DAT"
echo "data manager: ok"
