#!/usr/bin/env bash
# Runs scripts/check-layers.sh on small trees made here, each with its own layers.txt, and
# compares what it prints and its exit status with what each case expects.
set -euo pipefail
checker=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/spc-layers.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# The rules of most cases: three layers, a program with a part of its own, and a layer that
# sees one header of another.
rules='# rules of the cases
base:
store: base
ui: base
app/part: ui store base
app: app/part ui store base
stats: base store/records.h'

# tree CASE "PATH: INCLUDE INCLUDE..." ...: the tracked files of a case and what each includes,
# beside the store/records.h that the rules name.
tree() {
  local dir=$work/$1 spec path inc
  shift
  mkdir -p "$dir/scripts" "$dir/store"
  printf '%s\n' "$rules" >"$dir/scripts/layers.txt"
  : >"$dir/store/records.h"
  for spec in "$@"; do
    path=${spec%%:*}
    mkdir -p "$dir/$(dirname "$path")"
    : >"$dir/$path"
    for inc in ${spec#*:}; do
      printf '#include "%s"\n' "$inc" >>"$dir/$path"
    done
  done
  git -C "$dir" init -q
  git -C "$dir" add -A
}

# expect CASE STATUS OUTPUT: the checker on the tree of CASE.
expect() {
  local name=$1 want_status=$2 want_output=$3 output status=0
  output=$(bash "$checker" "$work/$name" 2>&1) || status=$?
  if [ "$status" != "$want_status" ] || [ "$output" != "$want_output" ]; then
    printf 'case %s: status %s, wanted %s\n--- got\n%s\n--- wanted\n%s\n' \
      "$name" "$status" "$want_status" "$output" "$want_output"
    failures=$((failures + 1))
  fi
}

tree clean "base/a.h:" "base/a.cc: a.h base/a.h" "store/records.h: base/a.h" \
  "store/file.h: store/records.h" "ui/box.h: base/a.h" "app/part/p.h: ui/box.h store/file.h" \
  "app/main.cc: app/part/p.h app/main.h" "app/main.h:" "stats/mean.h: store/records.h base/a.h" \
  "tests/t.cc: app/main.h ui/box.h"
expect clean 0 ''

tree upward "base/a.h:" "ui/box.h:" "store/file.h: base/a.h ui/box.h"
expect upward 1 'store/file.h:2: store includes ui/box.h (not allowed)'

tree sideways "ui/box.h:" "store/file.h:" "ui/list.cc: ui/box.h store/file.h"
expect sideways 1 'ui/list.cc:2: ui includes store/file.h (not allowed)'

# app/part is a component of its own: it may not reach up into app, and a sibling folder that
# is not listed belongs to app.
tree part "app/main.h:" "app/part/p.h: app/main.h" "app/part/q.h:" "app/other/o.h: app/part/q.h"
expect part 1 'app/part/p.h:1: app/part includes app/main.h (not allowed)'

# A folder entry covers the files of that component only: without app/part on their lines,
# neither app nor top may include the files of app/part.
all_rules=$rules
rules=$(printf '%s\n' "$all_rules" "top: app ui store base" | sed 's|^app: app/part |app: |')
tree no-part "app/main.cc: app/part/p.h" "app/main.h:" "app/part/p.h:" \
  "top/t.cc: app/main.h app/part/p.h"
expect no-part 1 'app/main.cc:1: app includes app/part/p.h (not allowed)
top/t.cc:2: top includes app/part/p.h (not allowed)'
rules=$all_rules

# A file entry allows that file only; a file in no listed folder is allowed by nothing.
tree single "store/records.h:" "store/file.h:" "tests/help.h:" \
  "stats/mean.cc: store/records.h store/file.h tests/help.h"
expect single 1 'stats/mean.cc:2: stats includes store/file.h (not allowed)
stats/mean.cc:3: stats includes tests/help.h (not allowed)'

# ui does not claim uix/; an unlisted folder includes what it likes.
tree prefix "uix/a.h: store/file.h app/main.h" "ui/a.cc: uix/a.h" "store/file.h:" "app/main.h:"
expect prefix 1 'ui/a.cc:1: ui includes uix/a.h (not allowed)'

# A quoted include is found beside the including file first, then at the top of the tree.
tree beside "app/part/p.h:" "app/main.cc: part/p.h" "ui/box.h:" "store/y.cc: ../ui/box.h" \
  "store/x.h:" "ui/store/x.h:" "ui/a.cc: store/x.h"
expect beside 1 'store/y.cc:1: store includes ui/box.h (not allowed)'

# Untracked files are not looked at.
tree untracked "base/a.h:"
printf '#include "ui/box.h"\n' >"$work/untracked/base/new.h"
expect untracked 0 ''

rules='store: bsae'
tree typo "store/a.h:"
expect typo 2 'scripts/layers.txt:1: bsae is neither a listed folder nor a tracked file'

if ((failures)); then
  echo "check-layers: $failures case(s) failed"
  exit 1
fi
