#!/usr/bin/env bash
# The installed package works from where it is installed: cmake --install into a scratch
# prefix, then the installed package menu starts the data manager and the report program
# beside it on a demo data set, and every installed program answers --version.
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
[ -x "$prefix/usr/bin/spc-print" ] || fail "the print helper is not installed"
[ -f "$prefix/usr/share/doc/spc/README.md" ] || fail "the documents are not installed"

"$prefix/usr/bin/spc-demo" "$prefix/data" >/dev/null
cd "$prefix/data"
screen=$("$prefix/usr/bin/PK-MAN" --keys '1 2 Enter "1" Enter PgDn PgDn PgDn' --dump 2>/dev/null) || true
grep -q "REPORT SELECTION" <<<"$screen" || fail "the installed programs do not start each other: $screen"
echo "install: ok"
