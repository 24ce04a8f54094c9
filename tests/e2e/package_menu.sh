#!/usr/bin/env bash
# The package menu in a real 80 x 25 terminal: its frame in box-drawing characters and its
# colours, option 0 ending it with the terminal as it was before; and, started in an empty
# directory, the way a new user is led to a working data set: the set-up written, its folders
# made, the data manager open, and no error number on any screen on the way.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

# e2e_no_error_number: the screen shows no error number of a trap.
e2e_no_error_number() {
  if e2e_screen | grep -qE "ERROR #|AT LINE #"; then e2e_fail "an error number is shown"; fi
}

for term in tmux-256color screen; do
  e2e_start 80 25 "$term" '"$BIN/PK-MAN"; echo "EXITED-$?"; stty -g >stty-after.txt'
  e2e_wait_for "SPC PACKAGE MENU"
  e2e_wait_for "1. DATA MANAGER (IRX)"
  screen=$(e2e_screen)
  row() { sed -n "$1p" <<<"$screen"; }
  [[ $(row 1) == ╔IRX═*"SPC PACKAGE MENU"═*??-??-????══╦"VOL: A "═*╗ ]] ||
    e2e_fail "top frame line on $term: $(row 1)"
  [[ $(row 25) == ╚$(printf '═%.0s' {1..46})╩*╝ ]] || e2e_fail "bottom frame line on $term"
  [[ $(row 2) == ║*║*║ ]] || e2e_fail "side frame lines on $term"
  [[ $(row 3) == "║1. DATA MANAGER (IRX)"*"IRX-MAN ║THE SYSTEM IS NOT SET UP:"*║ ]] ||
    e2e_fail "row 3 on $term: $(row 3)"
  [[ $(row 4) == "║   Products, studies, samples and reports"*║ ]] || e2e_fail "row 4: $(row 4)"
  [[ $(row 13) == *"║ENTER OPTION: ■"*║ ]] || e2e_fail "row 13 on $term: $(row 13)"
  # The cursor waits on the option's pad mark (row 13, column 63).
  [ "$(e2e_pane '#{cursor_y},#{cursor_x}')" = 12,62 ] || e2e_fail "cursor on $term"
  # The frame light green on black, the text bright white on light blue: bright colours as
  # such where the terminal has 16 colours, else bold.
  colours=$(e2e_tmux capture-pane -p -e -S 2 -E 2)
  case $term in
    tmux-256color) wanted=("[92m" "[40m" "[97m" "[104m") ;;
    *) wanted=("[1m" "[32m" "[40m" "[37m" "[44m") ;;
  esac
  for sgr in "${wanted[@]}"; do
    [[ $colours == *"$sgr"* ]] || e2e_fail "colours on $term: $(cat -v <<<"$colours")"
  done

  e2e_keys 0
  e2e_wait_for "EXITED-0"
  e2e_expect_restored "PK-MAN on $term"
  e2e_expect_not "PACKAGE MENU"
done

# A new user in an empty directory chooses the data manager.
[ ! -e "$E2E_DIR/SP.DAT" ] || e2e_fail "the directory is not empty"
e2e_start 80 25 tmux-256color '"$BIN/PK-MAN"; echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 1
e2e_wait_for "SET UP NOW? Y/N"
e2e_wait_for "IRX-MAN NEEDS THE"
e2e_no_error_number
e2e_keys y
e2e_wait_for "SYSTEM SET-UP"
e2e_wait_for "THERE IS NO SP.DAT YET"
screen=$(e2e_screen)
[[ $(sed -n 4p <<<"$screen") == "║C:\\SPC\\■"* ]] || e2e_fail "the data root field: $(sed -n 4p <<<"$screen")"
[[ $(sed -n 5p <<<"$screen") == "║  THE DATA FOLDER IS C:\\SPC\\IRXDATA"* ]] || e2e_fail "row 5"
[ "$(e2e_pane '#{cursor_y},#{cursor_x}')" = 3,1 ] || e2e_fail "the cursor is not in the data root"
# The heading, last field: Ctrl+Left goes back to it from the first.
e2e_keys C-Left
e2e_keys -l "acme, inc."
e2e_keys F1
e2e_wait_for "THESE FOLDERS ARE MISSING:"
e2e_wait_for "MAKE THEM? Y/N"
e2e_no_error_number
e2e_keys y
e2e_wait_for "SP.DAT WRITTEN, IN THE FOLDER"
e2e_wait_for "ANY KEY TO CONTINUE."
cmp -s "$E2E_DIR/SP.DAT" <(printf 'C:\\SPC\\\r\nC\r\nC\r\n"ACME, INC."\r\n') ||
  e2e_fail "SP.DAT: $(od -c "$E2E_DIR/SP.DAT")"
[ -d "$E2E_DIR/SPC/IRXDATA/A" ] || e2e_fail "the data folders were not made"
e2e_keys x
e2e_wait_for "PRODUCT MENU"
e2e_wait_for "ENTER OPTION:"
e2e_no_error_number
[ "$(cat "$E2E_DIR/SPC/IRXDATA/VOL-LBL")" = "$(printf '%200s' '')" ] ||
  e2e_fail "the data manager did not open its data set"
# Back at the package menu, the panel shows the set-up in force.
e2e_keys F10
e2e_wait_for "ARE YOU SURE? Y/N"
e2e_keys y
e2e_wait_for "SPC PACKAGE MENU"
e2e_wait_for "DATA ROOT: C:\\SPC\\"
e2e_wait_for "HEADING  : ACME, INC."
e2e_keys 0
e2e_wait_for "EXITED-0"
e2e_expect_restored "PK-MAN after the set-up"
echo "package menu: ok"
