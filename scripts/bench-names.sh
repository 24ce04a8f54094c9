#!/usr/bin/env bash
# Opening every file of a generated volume of about 8,000 files by its DOS name: upper-case
# names on the host against the same volume with lower-case names, in the same run.
#   scripts/bench-names.sh [FILES] [BUILD_DIR]
set -euo pipefail
build=${2:-$(dirname "$0")/../build}
cmake --build "$build" --target spc_bench_names >/dev/null
"$build/bin/spc_bench_names" "${1:-8000}"
