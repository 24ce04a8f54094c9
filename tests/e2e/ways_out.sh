#!/usr/bin/env bash
# How a built program leaves, without a terminal: the exit status, the message on stderr and
# the screen on stdout, for a hand-off it cannot read, a key script it cannot parse or that
# runs out, and the dumps asked for, which go on to the program it starts.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"
cd "$E2E_DIR"
# Set up, with a folder where the data manager's volume label file should be: option 1 starts
# it and it stops at its system-error message.
printf '\r\nC\r\nC\r\nE2E PLANT\r\n' >SP.DAT
mkdir -p IRXDATA/VOL-LBL

# ARGUMENTS OF PK-MAN (as a shell reads them) | STATUS | STDERR | TEXT ON STDOUT (empty: none)
cases=(
  "--handoff-fd 2|2|PK-MAN: --handoff-fd takes a descriptor number from 3 on|"
  "--handoff-fd 9|2|PK-MAN: descriptor 9 is not a hand-off of this package|"
  "--keys F99|2|PK-MAN: key script: unknown key 'F99'|"
  "--keys '1 x' --dump|0||SYSTEM ERROR #  75  AT LINE #  120"
  "--keys 0|0||"
  "--keys Enter|3|PK-MAN: the program waits for a key but the key script has run out|SPC PACKAGE MENU"
  "--keys 2 --dump|3|GR-QUICK: the program waits for a key but the key script has run out|GAGE STUDY MENU"
  "--keys 0 --dump-png /nonexistent/p.png|0|PK-MAN: cannot write /nonexistent/p.png: No such file or directory|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r args want_status want_err want_out <<<"$c"
  eval "argv=($args)"
  status=0
  "$E2E_BIN/PK-MAN" "${argv[@]}" </dev/null >out.txt 2>err.txt || status=$?
  [ "$status" = "$want_status" ] || e2e_fail "PK-MAN $args: status $status, wanted $want_status"
  [ "$(cat err.txt)" = "$want_err" ] || e2e_fail "PK-MAN $args: stderr $(cat err.txt)"
  if [ -z "$want_out" ]; then
    [ ! -s out.txt ] || e2e_fail "PK-MAN $args: stdout $(head -3 out.txt)"
  else
    [ "$(wc -l <out.txt)" = 25 ] && grep -qF "$want_out" out.txt ||
      e2e_fail "PK-MAN $args: the screen on stdout: $(cat out.txt)"
  fi
done

# The picture of the last screen, also of a program started after the first.
for keys in 0 2; do
  rm -f p.png
  "$E2E_BIN/PK-MAN" --keys "$keys" --dump-png p.png </dev/null >/dev/null 2>&1 || true
  [ "$(head -c 8 p.png 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    e2e_fail "PK-MAN --keys $keys --dump-png: no PNG written"
done
echo "ways out: ok"
