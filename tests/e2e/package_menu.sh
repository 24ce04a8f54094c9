#!/usr/bin/env bash
# The package menu in a real 80 x 25 terminal: its frame in box-drawing characters and its
# colours, and option 0 ends it with the terminal as it was before.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

for term in tmux-256color screen; do
  e2e_start 80 25 "$term" '"$BIN/PK-MAN"; echo "EXITED-$?"; stty -g >stty-after.txt'
  e2e_wait_for "SPC PACKAGE MENU"
  e2e_wait_for "1. DATA MANAGER (IRX)"
  screen=$(e2e_screen)
  first=$(sed -n 1p <<<"$screen")
  last=$(sed -n 25p <<<"$screen")
  [[ $first == ╔══*"SPC PACKAGE MENU"*══╗ ]] || e2e_fail "top frame line on $term: $first"
  [[ $last == ╚══*══╝ ]] || e2e_fail "bottom frame line on $term: $last"
  [[ $(sed -n 2p <<<"$screen") == ║*║ ]] || e2e_fail "side frame lines on $term"
  # The cursor waits after "ENTER OPTION: " (row 15, column 39).
  [ "$(e2e_pane '#{cursor_y},#{cursor_x}')" = 14,38 ] || e2e_fail "cursor on $term"
  # Light green frame and bright white text on blue: bright colours as such where the
  # terminal has 16 colours, else bold.
  colours=$(e2e_tmux capture-pane -p -e -S 14 -E 14)
  case $term in
    tmux-256color) wanted=("[92m" "[97m" "[44m") ;;
    *) wanted=("[1m" "[32m" "[37m" "[44m") ;;
  esac
  for sgr in "${wanted[@]}"; do
    [[ $colours == *"$sgr"* ]] || e2e_fail "colours on $term: $(cat -v <<<"$colours")"
  done

  e2e_keys 0
  e2e_wait_for "EXITED-0"
  e2e_expect_restored "PK-MAN on $term"
  e2e_expect_not "PACKAGE MENU"
done
echo "package menu: ok"
