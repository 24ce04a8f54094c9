#!/usr/bin/env bash
# A graphics screen in a terminal without pictures (tmux): labels read as text at their
# cells, lines and points show as braille dots (blocks on the Linux console), and the text
# mode afterwards shows none of them.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

# braille TEXT: TEXT is braille characters only, none of them blank.
braille() { grep -qP '^[\x{2801}-\x{28FF}]+$' <<<"$1"; }

for mode in 640 720; do
  e2e_start 80 25 tmux-256color "\"\$BIN/spc_graphics_look\" $mode; echo EXITED-\$?"
  e2e_wait_for "INDIVIDUALS"
  screen=$(e2e_screen)
  row() { sed -n "$1p" <<<"$screen"; }
  # cols ROW FIRST LAST: the characters of ROW from column FIRST to LAST.
  cols() {
    local line
    line=$(row "$1")
    echo "${line:$(($2 - 1)):$(($3 - $2 + 1))}"
  }
  [ "$(cols 3 19 29)" = "INDIVIDUALS" ] || e2e_fail "$mode: title at row 3: $(row 3)"
  [ "$(cols 4 42 51)" = "UCL = 12.5" ] || e2e_fail "$mode: UCL label: $(row 4)"
  [ "$(cols 13 50 70)" = "RUN ABOVE CENTRE LINE" ] || e2e_fail "$mode: message: $(row 13)"
  [ "$(cols 13 16 17)" = "5 " ] || e2e_fail "$mode: sample label: $(row 13)"
  # The dashed control line left of its label, and the axis, are braille dots.
  braille "$(cols 4 10 40)" || e2e_fail "$mode: the UCL line: $(row 4)"
  braille "$(cols 6 10 10)" || e2e_fail "$mode: the axis: $(row 6)"
  [ "$(cols 18 55 62)" = "╔══╗ BOX" ] || e2e_fail "$mode: line characters: $(row 18)"
  e2e_keys x
  e2e_wait_for "BACK IN TEXT MODE"
  e2e_screen | grep -qP '[\x{2800}-\x{28FF}]' && e2e_fail "$mode: braille left on the text screen"
  e2e_keys x
  e2e_wait_for "EXITED-0"
done

# The Linux console has no braille: half and full blocks.
e2e_start 80 25 linux '"$BIN/spc_graphics_look" 720; echo EXITED-$?'
e2e_wait_for "INDIVIDUALS"
screen=$(e2e_screen)
line=$(sed -n 4p <<<"$screen")
grep -qP '^[\x{2580}\x{2584}\x{258C}\x{2590}\x{2588}]+$' <<<"${line:9:31}" || e2e_fail "blocks: the UCL line: $line"
[ "${line:41:10}" = "UCL = 12.5" ] || e2e_fail "blocks: UCL label: $line"
e2e_keys x x
e2e_wait_for "EXITED-0"
echo "graphics screen: ok"
