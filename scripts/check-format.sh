#!/usr/bin/env bash
# Checks that every tracked C and C++ source is as clang-format (the version scripts/setup.sh
# installs, with .clang-format) writes it; lists the files that are not and fails.
# `clang-format-14 -i FILE...` puts them right.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Another version formats some lines differently: only the one installed here decides.
format=clang-format-14
command -v "$format" >/dev/null || { echo "format: no $format here"; exit 1; }
jobs=$(nproc 2>/dev/null || echo 2)
mapfile -t off < <(git ls-files -z -- '*.cc' '*.h' '*.c' ':!:fuzz/corpus/**' |
  xargs -0 -n 1 -P "$jobs" sh -c '"$0" --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' \
    "$format" | sort)
if ((${#off[@]})); then
  echo "format: these files are not as $format writes them:"
  printf '  %s\n' "${off[@]}"
  exit 1
fi
