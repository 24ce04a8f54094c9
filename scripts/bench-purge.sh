#!/usr/bin/env bash
# The purge of two samples from the largest study (32,767 samples of 10 characteristics, with
# its corrective action records) beside the floor of reading, writing, flushing and renaming
# the same bytes, in one run: on all cores, then pinned to one core.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build >/dev/null
dir=$(mktemp -d "${TMPDIR:-/var/tmp}/spc-bench-purge.XXXXXX")
trap 'rm -rf "$dir"' EXIT
echo "== all cores"
build/bin/spc_bench_purge "$dir" "${1:-32767}" "${2:-11}"
echo "== pinned to one core"
taskset -c 0 build/bin/spc_bench_purge "$dir" "${1:-32767}" "${2:-11}"
