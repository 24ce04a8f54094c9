#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows a message instead of the screen and takes no keys;
# once it is large enough the screen comes back in full, at the top left of a larger one.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

e2e_start 70 20 tmux-256color '"$BIN/PK-MAN"; echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "at least 80 x 25"
e2e_wait_for "this one is 70 x 20."
e2e_wait_for "Please enlarge the window."
e2e_expect_not "PACKAGE MENU"
[ "$(e2e_pane '#{cursor_flag}')" = 0 ] || e2e_fail "the cursor shows over the message"

# A key typed now must not start the data manager behind the message.
e2e_keys 1
sleep 0.3
e2e_expect_not "IRX-MAN"
e2e_wait_for "this one is 70 x 20."

e2e_tmux resize-window -x 80 -y 25
e2e_wait_for "SPC PACKAGE MENU"
e2e_wait_for "0. EXIT TO DOS"
e2e_expect_not "enlarge"
[ "$(e2e_screen | sed -n 25p)" = "╚$(printf '═%.0s' {1..46})╩$(printf '═%.0s' {1..31})╝" ] ||
  e2e_fail "bottom line"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "the cursor stays hidden"

# One column short is too small as well.
e2e_tmux resize-window -x 79 -y 25
e2e_wait_for "this one is 79 x 25."

# Larger: the screen at the top left, the rest blank.
e2e_tmux resize-window -x 100 -y 30
e2e_wait_for "SPC PACKAGE MENU"
screen=$(e2e_screen)
[[ $(sed -n 1p <<<"$screen") == ╔*╗ ]] || e2e_fail "the screen is not at the top left"
for row in 1 15 25; do
  line=$(sed -n "${row}p" <<<"$screen")  # capture-pane drops trailing blanks
  [ "${#line}" -eq 80 ] || e2e_fail "row $row is ${#line} characters wide, not 80"
done
[ -z "$(sed -n '26,30p' <<<"$screen" | tr -d ' \n')" ] || e2e_fail "text below row 25"

e2e_keys 0
e2e_wait_for "EXITED-0"
e2e_expect_restored PK-MAN
echo "small window: ok"
