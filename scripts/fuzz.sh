#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang in build-fuzz/ and runs each for SECONDS
# (default 10) on a copy of its checked-in corpus; a crash stops the run with its input kept
# in build-fuzz/artifacts/. With --merge the new inputs that found new paths are added to the
# checked-in corpus. When clang is missing it says so and succeeds. Under CI=true a compiler
# warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=10
merge=0
for arg in "$@"; do
  case $arg in
    --merge) merge=1 ;;
    *) seconds=$arg ;;
  esac
done
bash scripts/setup.sh
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz: no clang here; the fuzz targets are not built"
  exit 0
fi
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build-fuzz -G Ninja -DSPC_FUZZ=ON -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPC_WERROR=$werror >/dev/null
cmake --build build-fuzz --target fuzzers
mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
for target in build-fuzz/bin/fuzz_*; do
  name=$(basename "$target")
  corpus=fuzz/corpus/$name
  work=build-fuzz/corpus/$name
  rm -rf "$work"
  mkdir -p "$work" "$corpus"
  cp -r "$corpus"/. "$work"/
  echo "fuzz: $name for ${seconds}s"
  "$target" "$work" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix=build-fuzz/artifacts/"$name"- -print_final_stats=0 2>build-fuzz/"$name".log ||
    { tail -40 build-fuzz/"$name".log; echo "fuzz: $name FAILED"; exit 1; }
  tail -1 build-fuzz/"$name".log
  if ((merge)); then
    "$target" -merge=1 "$corpus" "$work" >/dev/null 2>&1
  fi
done
echo "fuzz: every target ran ${seconds}s without a fault"
