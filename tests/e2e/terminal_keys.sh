#!/usr/bin/env bash
# Keys typed in a real terminal arrive as the PC's key codes, under the terminal types the
# programs meet (tmux and screen, xterm, rxvt, the Linux console), including the escape
# sequences of other terminals that terminfo does not list; and the DOS shell gives the
# terminal to the user's shell and takes it back.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

# The package menu takes Esc as option 0, so a key sequence read as Esc and letters would end
# it; extended keys it ignores.
e2e_start 80 25 screen '"$BIN/PK-MAN"; echo "EXITED-$?"; stty -g >stty-after.txt'
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys F1 F2 F10 F12 Up Down Left Right Home End IC DC PPage NPage C-Left C-Right S-Up C-Up
sleep 0.3
e2e_wait_for "ENTER OPTION:"
e2e_expect_not "EXITED"

# Option 2 chains to the short gage study, whose set-up edits fields with the PC's keys. Its
# first field, the gage id, is row 4 from column 22.
e2e_keys 2
e2e_wait_for "GAGE STUDY MENU"
e2e_keys 1 Enter
e2e_wait_for "STUDY SET-UP"
e2e_wait_for "<F1> TAKE THE SET-UP"
field_is() {
  local i line
  for ((i = 0; i < 100; i++)); do
    line=$(e2e_screen | sed -n "${1}p")
    line=${line:21}
    [ "${line%%[ ■]*}" = "$2" ] && return 0
    sleep 0.05
  done
  e2e_fail "row $1 holds \"${line%%[ ■]*}\", not \"$2\""
}
cursor_is() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ "$(e2e_pane '#{cursor_y},#{cursor_x}')" = "$1" ] && return 0
    sleep 0.05
  done
  e2e_fail "the cursor is at $(e2e_pane '#{cursor_y},#{cursor_x}'), not $1"
}
cursor_is 3,21
e2e_keys 'c:\'                         # typed in upper case
field_is 4 'C:\'
e2e_keys End x                          # appends
field_is 4 'C:\X'
e2e_keys Home DC                        # deletes the C
field_is 4 ':\X'
e2e_keys Right IC d                     # inserts a blank and overwrites it
field_is 4 ':D\X'
e2e_keys Left Left BSpace End BSpace    # Backspace at the start does nothing
field_is 4 ':D\'
cursor_is 3,24
e2e_keys Enter                          # on to the next field, row 5
cursor_is 4,21
e2e_keys C-Left                         # back to the first field
cursor_is 3,21
e2e_keys C-Right                        # and on again
cursor_is 4,21
e2e_keys F2                             # leaves the set-up, asking first: it was changed
e2e_wait_for "ARE YOU SURE? Y/N"
e2e_keys y
e2e_wait_for "GAGE STUDY MENU"
e2e_keys F2                             # leaves for the package menu
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys Escape
e2e_wait_for "EXITED-0"
e2e_expect_restored "PK-MAN after GR-QUICK"

# The terminal probe lists every key it gets by name.
probe_body='"$BIN/spc_key_probe"
echo "EXITED-$?"; stty -g >stty-after.txt'

# probe_expect COUNT NAMES: the probe has received COUNT keys, and these are their names.
probe_expect() {
  e2e_wait_for "KEYS RECEIVED: $1." 5
  local got
  got=$(e2e_screen | sed -n '8,24p' | sed 's/^ *//; s/ *$//' | tr -s '\n' ' ' | sed 's/ $//')
  [ "$got" = "$2" ] || e2e_fail "under TERM=$term the keys came as: $got; expected: $2"
}

named="F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Up Down Left Right Home End Ins Del PgUp PgDn"
named+=" Ctrl+Left Ctrl+Right Backspace Enter Tab"
for term in screen tmux-256color xterm-256color linux rxvt; do
  e2e_start 80 25 "$term" "$probe_body"
  e2e_wait_for "KEYS RECEIVED: 0."
  e2e_wait_for "┌─┐│└┘ ░▒▓█ ■ ►◄ üé"
  e2e_keys F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Up Down Left Right Home End IC DC PPage NPage \
    C-Left C-Right BSpace Enter Tab
  expected=$named
  probe_expect 27 "$expected"
  # Ctrl+S passes (no flow control); Alt+x and Alt+1 are the PC's Alt codes; Shift+Up is Up;
  # sequences of keys the PC lacks (Ctrl+Up, Shift+F1) are dropped whole, not typed as Esc;
  # text typed as Unicode comes as CP437 (e acute 130, u umlaut 129), a character CP437
  # lacks not at all.
  e2e_keys C-s M-x M-1 S-Up C-Up S-F1
  e2e_keys -l 'é€ü'
  expected+=" Chr19 Ext45 Ext120 Up Chr130 Chr129"
  probe_expect 33 "$expected"
  # Esc alone arrives by itself after a short wait.
  e2e_keys Escape
  expected+=" Esc"
  probe_expect 34 "$expected"
  # Sequences of other terminals: Linux console F1 and F5, rxvt Ctrl+Left and Ctrl+Right,
  # old xterm F1 and F4, rxvt Home and End, xterm Home and End, older xterm Ctrl+Left.
  e2e_keys -H 1b 5b 5b 41 1b 5b 5b 45 1b 4f 64 1b 4f 63 1b 5b 31 31 7e 1b 5b 31 34 7e \
    1b 5b 37 7e 1b 5b 38 7e 1b 5b 48 1b 5b 46 1b 5b 35 44
  expected+=" F1 F5 Ctrl+Left Ctrl+Right F1 F4 Home End Home End Ctrl+Left"
  probe_expect 45 "$expected"

  if [ "$term" = screen ]; then
    # Ctrl+X runs the shell; Ctrl+C there is the shell's; leaving it brings the screen back.
    e2e_keys C-x
    e2e_wait_for "e2e-shell$" 5
    [ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "the shell runs in the alternate screen"
    e2e_keys 'echo "IN-SHELL-$((6 * 7))"' Enter
    e2e_wait_for "IN-SHELL-42"
    e2e_keys C-c
    sleep 0.2
    e2e_keys 'exit' Enter
    e2e_wait_for "TERMINAL PROBE"
    probe_expect 45 "$expected"
    e2e_keys a
    expected+=" a"
    probe_expect 46 "$expected"
  fi

  e2e_keys C-q
  e2e_wait_for "EXITED-0"
  e2e_expect_restored "the probe under TERM=$term"
done
echo "terminal keys: ok"
