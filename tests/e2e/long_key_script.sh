#!/usr/bin/env bash
# A headless run hands the rest of its key script on to the program it starts, however long:
# here some 200 KB once written out key by key, more than one argument of a command may hold.
# The package menu starts the data manager, which (with a folder where its volume label file
# should be) shows its system-error message and takes the next key of the script to end.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"
mkdir -p "$E2E_DIR/tmp" "$E2E_DIR/run/IRXDATA/VOL-LBL"
printf '\r\nC\r\nC\r\nE2E PLANT\r\n' >"$E2E_DIR/run/SP.DAT"
listing() { (cd "$E2E_DIR" && find tmp run | LC_ALL=C sort); }
before=$(listing)
long=$(head -c 100000 /dev/zero | tr '\0' x)
out=$(cd "$E2E_DIR/run" && TMPDIR="$E2E_DIR/tmp" "$E2E_BIN/PK-MAN" --keys "1 \"$long\"" --dump \
  </dev/null 2>"$E2E_DIR/err") || e2e_fail "the chain failed: $(cat "$E2E_DIR/err")"
grep -qF "SYSTEM ERROR #  75  AT LINE #  120" <<<"$out" ||
  e2e_fail "the data manager did not get the keys: $(cat "$E2E_DIR/err")"
# Only the volume folder the data manager makes at every start is new.
[ "$(listing)" = "$(printf '%s\nrun/IRXDATA/A' "$before" | LC_ALL=C sort)" ] ||
  e2e_fail "the hand-off left files behind: $(diff <(echo "$before") <(listing))"
echo "long key script: ok"
