#!/usr/bin/env bash
# The screen stays on the terminal across program starts: the data manager's loading text is
# on the screen for as long as the zone program takes to start (a slow stand-in here), with
# no shell line in between; the hand-off leaves no file behind; and a data manager that ends
# in its system-error message leaves that message on the screen after its key.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

# The programs run from a folder of their own, beside a ZONEMULT that takes two seconds to
# start and notes when it runs.
progs=$E2E_DIR/progs
mkdir -p "$progs" "$E2E_DIR/tmp" "$E2E_DIR/data"
for p in PK-MAN IRX-MAN ZONEMULT; do cp "$E2E_BIN/$p" "$progs/"; done
mv "$progs/ZONEMULT" "$progs/ZONEMULT.real"
# The real one is started under its own name: the programs' executable runs the program it is
# started as.
cat >"$progs/ZONEMULT" <<'SLOW'
#!/bin/bash
: >"$(dirname "$0")/zone-starting"
sleep 2
exec -a "$0" "$(dirname "$0")/ZONEMULT.real" "$@"
SLOW
chmod +x "$progs/ZONEMULT"
"$E2E_BIN/spc_demo" "$E2E_DIR/data" >/dev/null

listing() { (cd "$E2E_DIR" && find data tmp | LC_ALL=C sort); }

e2e_start 80 25 xterm-256color \
  'cd data; TMPDIR="$DIR/tmp" "$DIR/progs/PK-MAN"; echo "EXITED-$?"; stty -g >../stty-after.txt'
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 1
e2e_wait_for "PRODUCT MENU"
e2e_keys 2 Enter
e2e_wait_for "PRODUCT SELECTION"
e2e_keys 1 Enter
e2e_wait_for "PRODUCT: BRACKET ASSY"
before=$(listing)
menu=$(e2e_screen)
e2e_keys 9 Enter
e2e_wait_for "Please Wait, Loading Program"
[ -e "$progs/zone-starting" ] || sleep 0.5
[ -e "$progs/zone-starting" ] || e2e_fail "the slow ZONEMULT was not started"
# While it starts: the loading text, the alternate screen, and nothing of the shell.
for ((i = 0; i < 15; i++)); do
  screen=$(e2e_screen)
  if grep -qF "ZONE ANALYSIS / MULTI CHARTS" <<<"$screen"; then break; fi
  grep -qF "Please Wait, Loading Program" <<<"$screen" ||
    e2e_fail "the loading text went away while ZONEMULT started"
  grep -qF "e2e-shell" <<<"$screen" && e2e_fail "a shell line shows between the programs"
  [ "$(e2e_pane '#{alternate_on}')" = 1 ] || e2e_fail "the alternate screen was left"
  sleep 0.1
done
[ "$i" -ge 10 ] || e2e_fail "ZONEMULT came up before its two seconds"
e2e_wait_for "ZONE ANALYSIS / MULTI CHARTS"
e2e_wait_for "PRODUCT: BRACKET ASSY"
e2e_keys F2
# The zone program's menu shows the product too: wait for the product menu's own lines.
e2e_wait_for "1. ENTER/EDIT PRODUCT"
e2e_wait_for "PRODUCT: BRACKET ASSY"
# Drawn over the zone program's screen, the menu is the very menu drawn before it.
[ "$(e2e_screen)" = "$menu" ] || e2e_fail "the product menu differs after the zone program: $(diff <(echo "$menu") <(e2e_screen))"
[ "$(listing)" = "$before" ] || e2e_fail "the hand-off left files: $(diff <(echo "$before") <(listing))"
e2e_keys F10
e2e_wait_for "ARE YOU SURE? Y/N"
e2e_keys y
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
e2e_expect_restored "PK-MAN after a zone analysis"

# A data manager started from the package menu that stops at a system error (a folder where
# its volume label file should be): after the key its message stays on the shell's screen,
# above the shell's next line.
rm "$E2E_DIR/data/SPC/IRXDATA/VOL-LBL"
mkdir "$E2E_DIR/data/SPC/IRXDATA/VOL-LBL"
e2e_start 80 25 tmux-256color \
  'cd data; "$DIR/progs/PK-MAN"; echo "EXITED-$?"; stty -g >../stty-after.txt'
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 1
e2e_wait_for "SYSTEM ERROR #"
e2e_keys x
e2e_wait_for "EXITED-0"
e2e_screen | grep -qxF "  SYSTEM ERROR #  75  AT LINE #  120 .  PRESS ANY KEY TO EXIT." ||
  e2e_fail "the system-error message is gone after its key"
e2e_expect_restored "IRX-MAN after its system error"
echo "loading screen: ok"
