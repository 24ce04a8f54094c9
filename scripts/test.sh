#!/usr/bin/env bash
# Builds and runs every test: unit and screen tests, and the end-to-end runs in tmux.
# --sanitize builds in build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer.
# Under CI=true a compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
if [ "${1:-}" = "--sanitize" ]; then
  bash scripts/build.sh build-asan -DSPC_SANITIZE=ON -DSPC_WERROR=$werror
  dir=build-asan
else
  bash scripts/build.sh build -DSPC_WERROR=$werror
  dir=build
fi
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
