#!/usr/bin/env bash
# A program killed by a signal gives the terminal back first: the pane's modes are the ones it
# had before, the alternate screen is left and the cursor shows. The signal then acts as it
# would have (the exit status tells which).
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

run_body='run "$BIN/PK-MAN"; echo "EXITED-$?"; stty -g >stty-after.txt'
# Set up, so that option 1 starts the data manager.
printf '\r\nC\r\nC\r\nE2E PLANT\r\n' >"$E2E_DIR/SP.DAT"

# signal NAME, and the status a shell reports for a process it ended (128 + number); empty
# where a sanitizer's own handler may take over and end the program its way.
for case in TERM:143 HUP:129 INT:130 QUIT:131 SEGV:; do
  signal=${case%%:*}
  status=${case#*:}
  e2e_start 80 25 tmux-256color "$run_body"
  e2e_wait_for "SPC PACKAGE MENU"
  [ "$(e2e_pane '#{alternate_on}')" = 1 ] || e2e_fail "PK-MAN does not use the alternate screen"
  kill -s "$signal" "$(e2e_program_pid)"
  e2e_wait_for "EXITED-$status"
  e2e_expect_not "EXITED-0"
  e2e_expect_restored "PK-MAN ended by SIG$signal"
done

# The same for a program that another one started in its place (PK-MAN option 1 execs the
# data manager in the same process).
e2e_start 80 25 screen "$run_body"
e2e_wait_for "SPC PACKAGE MENU"
pid=$(e2e_program_pid)
e2e_keys 1
for ((i = 0; i < 600; i++)); do  # up to 30 s, as e2e_wait_for, for a loaded machine
  [ "$(cat "/proc/$pid/comm")" = IRX-MAN ] && [ "$(e2e_pane '#{alternate_on}')" = 1 ] &&
    ! e2e_screen | grep -qF "PACKAGE MENU" && [ -n "$(e2e_screen | tr -d ' \n')" ] && break
  sleep 0.05
done
[ "$(cat "/proc/$pid/comm")" = IRX-MAN ] || e2e_fail "option 1 did not start IRX-MAN"
kill -s TERM "$pid"
e2e_wait_for "EXITED-143"
e2e_expect_restored "IRX-MAN ended by SIGTERM"
echo "signals: ok"
