#!/usr/bin/env bash
# The installed package works from where it is installed: cmake --install into a scratch
# prefix, then the installed package menu starts the data manager and the report program
# beside it on a demo data set, every installed program answers --version, and the installed
# spc-batch reports the demo data set.
set -euo pipefail
BIN=$(cd "$1" && pwd)
BUILD=$(dirname "$BIN")
prefix=$(mktemp -d "${TMPDIR:-/tmp}/spc-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$BUILD" --prefix "$prefix/usr" >/dev/null
for p in "$BIN"/[A-Z]*; do
  name=$(basename "$p")
  [ -x "$prefix/usr/bin/$name" ] || fail "$name is not installed"
  "$prefix/usr/bin/$name" --version | grep -q "^$name (SPC package) " || fail "$name --version"
done
# The programs of spc-programs are links to it, so that they start one another in one process.
for p in IRX-MAN IRX-REPA PK-CAP PK-MAN; do
  [ "$prefix/usr/bin/$p" -ef "$prefix/usr/bin/spc-programs" ] || fail "$p is not a link to spc-programs"
done
"$prefix/usr/bin/spc-programs" PK-CAP --version | grep -q "^PK-CAP (SPC package) " ||
  fail "spc-programs does not run the program it is given"
[ -x "$prefix/usr/bin/spc-print" ] || fail "the print helper is not installed"
[ -f "$prefix/usr/share/doc/spc/README.md" ] || fail "the documents are not installed"

"$prefix/usr/bin/spc-demo" "$prefix/data" >/dev/null
cd "$prefix/data"
screen=$("$prefix/usr/bin/PK-MAN" --keys '1 2 Enter "1" Enter PgDn PgDn PgDn' --dump 2>/dev/null) || true
grep -q "REPORT SELECTION" <<<"$screen" || fail "the installed programs do not start each other: $screen"
# The batch without a terminal, as installed: every PDF it lists is there.
[ -f "$prefix/usr/share/man/man1/spc-batch.1" ] || fail "the man page of spc-batch is not installed"
pdfs=$("$prefix/usr/bin/spc-batch" "$prefix/data" 2>/dev/null) || fail "the installed spc-batch failed"
[ -n "$pdfs" ] || fail "the installed spc-batch listed no PDF"
while read -r pdf; do [ -f "$pdf" ] || fail "spc-batch listed $pdf, which is not there"; done <<<"$pdfs"
echo "install: ok"
