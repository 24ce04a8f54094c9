#!/usr/bin/env bash
# Benchmark of batch reporting over a volume: makes a volume of PRODUCTS products x 10
# characteristics x 100 samples through the store code, runs the batch headless on one key
# script (data manager, report program, PK-CAP and back, once per characteristic), and prints
# charts per second, the total time and the peak memory of each program; beside it, in the
# same run, R drawing the same charts to PNG in one process, and smaller volumes for the
# growth with the number of characteristics. Usage: scripts/bench-batch.sh [PRODUCTS]
set -euo pipefail
cd "$(dirname "$0")/.."
products=${1:-200}
root=$PWD
# What the benchmark needs beyond the build: R for the side-by-side drawing, bc for the sums.
bash scripts/setup.sh
for p in r-base-core bc python3; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq r-base-core bc python3
    break
  fi
done
[ -d build ] || bash scripts/build.sh build
cmake --build build -j 6 --target IRX-MAN IRX-REPA PK-CAP PK-MAN spc_bench_volume >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The programs alone, without the PDF helper spc-print: the batch is measured up to its print
# jobs (bytes and screen pictures in PRINTS/); the helper renders PDFs afterwards, detached.
mkdir "$work/bin"
cp build/bin/IRX-MAN build/bin/IRX-REPA build/bin/PK-CAP build/bin/PK-MAN "$work/bin/"

now() { date +%s.%N; }

# Runs the batch over a fresh volume of $1 products, the best of two runs (the machine is
# shared; each run has a volume of its own, since files deleted just before slow down the
# creation of new ones); leaves seconds, charts and capability reports in globals. With
# $2 = sample, a third run under the memory sampler leaves its lines in sample (the sampler
# reads /proc as the chain runs, which slows it: that run is not timed).
run_batch() {
  local n=$1 run dir start end t pid
  seconds=
  for run in 1 2; do
    dir=$work/vol-$n-$run
    build/bin/spc_bench_volume "$dir" "$n" 10 100
    start=$(now)
    (cd "$dir" && exec "$work/bin/IRX-MAN" --keys '"7" Enter' >"$dir/screen.txt" 2>&1) || true
    end=$(now)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$seconds" ] || [ "$(echo "$t < $seconds" | bc -l)" = 1 ]; then seconds=$t; fi
    grep -q "PRODUCT MENU" "$dir/screen.txt" ||
      { echo "the batch did not end at the product menu" >&2; exit 1; }
  done
  # A job a characteristic: the chart's screen print (its picture file stays, no helper runs)
  # and the capability report.
  jobs=$(find "$dir/PRINTS" -name '*.PRN' | wc -l)
  charts=$(find "$dir/PRINTS" -name 'PRINT-*-1.PBM' | wc -l)
  reports=$(grep -l "CAPABILITY REPORT" "$dir"/PRINTS/*.PRN | wc -l)
  if [ "${2:-}" = sample ]; then
    dir=$work/vol-$n-sampled
    build/bin/spc_bench_volume "$dir" "$n" 10 100
    (cd "$dir" && exec "$work/bin/IRX-MAN" --keys '"7" Enter' >/dev/null 2>&1) &
    pid=$!
    sample=$(python3 scripts/bench-sample.py "$pid")
    wait "$pid" || true
  fi
}

echo "== batch over $products products x 10 characteristics x 100 samples"
run_batch "$products" sample
batch_seconds=$seconds batch_charts=$charts batch_reports=$reports batch_sample=$sample
printf 'batch: %d print jobs with %d charts and %d capability reports in %.2f s = %.1f charts/s\n' \
  "$jobs" "$batch_charts" "$batch_reports" "$batch_seconds" \
  "$(echo "$batch_charts / $batch_seconds" | bc -l)"
echo "$batch_sample" | while read -r _ name kb _ s; do
  printf '  %-8s peak %5.2f MB resident (floor 8 MB), %6.2f s in all while sampled\n' \
    "$name" "$(echo "$kb / 1024" | bc -l)" "$s"
done

echo "== R (r-base-core) drawing the same $batch_charts charts to PNG in one process"
r_out=$(Rscript scripts/bench-batch.R "$work/vol-$products-1/bench-data.csv" "$work/r-png")
r_seconds=$(echo "$r_out" | awk '/R_SECONDS/ {print $2}')
r_charts=$(echo "$r_out" | awk '/R_CHARTS/ {print $2}')
printf 'R:     %d charts in %.2f s = %.1f charts/s\n' "$r_charts" "$r_seconds" \
  "$(echo "$r_charts / $r_seconds" | bc -l)"
floor=$(echo "$r_seconds / 1.5" | bc -l)
printf 'batch %.2f s beside its floor %.2f s (R / 1.5): %s\n' "$batch_seconds" "$floor" \
  "$(echo "$batch_seconds <= $floor" | bc -l | sed 's/1/reached/; s/0/NOT reached/')"

echo "== growth with the number of characteristics"
for n in $((products / 4)) $((products / 2)); do
  run_batch "$n"
  printf '%5d characteristics: %6.2f s, %.2f ms a characteristic\n' "$charts" "$seconds" \
    "$(echo "1000 * $seconds / $charts" | bc -l)"
done
printf '%5d characteristics: %6.2f s, %.2f ms a characteristic\n' "$batch_charts" \
  "$batch_seconds" "$(echo "1000 * $batch_seconds / $batch_charts" | bc -l)"
cd "$root"
