#!/usr/bin/env bash
# Benchmark of batch reporting over a volume, with its PDFs: makes volumes of products x 10
# characteristics x 100 samples through the store code, runs the batch headless on one key
# script (data manager, report program, PK-CAP and back, once per characteristic; the
# session's renderer makes each job's PDF), until the last PDF is there (the end of an
# unattended run waits for the renderer). It runs on all cores and pinned to one core
# (taskset), beside R drawing the same charts in the same run, pinned the same way, and prints
# each figure beside its floor:
#   - pinned, the whole batch with its PDFs at least twice as fast as R drawing the charts;
#   - CPU time a characteristic flat within 10 % from PRODUCTS / 8 to PRODUCTS products;
#   - every program and the renderer under 16 MB resident.
# CPU time and peak memory of each program and of the renderer come from SPC_COST_LOG
# (platform/run_cost.h). Each figure is the best of two runs, and the runs of the batch and of
# R take turns, so that both meet the same load of a shared machine.
# Usage: scripts/bench-batch.sh [PRODUCTS]   (400: 4,000 characteristics)
set -euo pipefail
cd "$(dirname "$0")/.."
products=${1:-400}
# What the benchmark needs beyond the build: R for the side-by-side drawing (large, so not in
# scripts/setup.sh), bc for the sums, taskset (util-linux) for the pinning.
bash scripts/setup.sh
for p in r-base-core bc python3 util-linux; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq r-base-core bc python3 util-linux
    break
  fi
done
[ -d build ] || bash scripts/build.sh build
cmake --build build --target spc-programs spc-print spc_bench_volume >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# One copy keeps the programs' links to spc-programs: the chain runs in one process, as
# installed.
cp -a build/bin/spc-programs build/bin/IRX-MAN build/bin/IRX-REPA build/bin/PK-CAP \
  build/bin/PK-MAN build/bin/spc-print "$work/bin/"
# One core of those this script may run on: the last one, where the shell's own work is least.
cpu=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
pinned="taskset -c $cpu"

now() { date +%s.%N; }
# The smaller of a best so far ("" for none) and a new figure.
best() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
reached() { echo "$1" | bc -l | sed 's/1/reached/; s/0/NOT reached/'; }

# The cost log of a run as "NAME RUNS CPU_MS_A_CHARACTERISTIC PEAK_KB" lines, then "ALL".
cat >"$work/costs.py" <<'PY'
import collections, sys
last, cpu, runs, peak = {}, collections.defaultdict(int), collections.Counter(), {}
for line in open(sys.argv[1]):
    pid, name, ns, kb = line.split()
    cpu[name] += int(ns) - last.get(pid, 0)
    last[pid] = int(ns)
    runs[name] += 1
    peak[name] = max(peak.get(name, 0), int(kb))
chars = runs["IRX-REPA"]
for name in ["IRX-MAN", "IRX-REPA", "PK-CAP", "spc-print"]:
    print(f"{name} {runs[name]} {cpu[name] / 1e6 / chars:.3f} {peak.get(name, 0)}")
print(f"ALL {chars} {sum(cpu.values()) / 1e6 / chars:.3f} 0")
PY

# run_batch N PIN: the batch over a fresh volume of N products (PIN: "" or the taskset
# prefix). Every run has a volume of its own, kept until the script ends: ext4 passes over the
# inodes of files deleted in the last minutes when it makes new ones, so a run after a deletion
# pays for it in every file it creates (a quarter of the renderer's time was seen in
# find_inode_bit and recently_deleted). Leaves in globals: seconds, charts, and costs (the cost
# lines of the run).
runs=0
run_batch() {
  runs=$((runs + 1))
  local n=$1 pin=$2 dir=$work/vol-$1-$runs start end pdfs jobs
  build/bin/spc_bench_volume "$dir" "$n" 10 100
  start=$(now)
  (cd "$dir" && SPC_COST_LOG="$dir/cost.log" exec $pin "$work/bin/IRX-MAN" --keys '"7" Enter' \
    >"$dir/screen.txt" 2>&1) || true
  end=$(now)
  seconds=$(echo "$end - $start" | bc -l)
  grep -q "PRODUCT MENU" "$dir/screen.txt" ||
    { echo "the batch did not end at the product menu" >&2; exit 1; }
  charts=$(find "$dir/PRINTS" -name 'PRINT-*-1.PNG' | wc -l)
  pdfs=$(find "$dir/PRINTS" -name 'PRINT-*.PDF' | wc -l)
  jobs=$(find "$dir/PRINTS" -name 'PRINT-*.PRN' | wc -l)
  [ "$pdfs" = "$jobs" ] || { echo "$jobs jobs but $pdfs PDFs at the end" >&2; exit 1; }
  costs=$(python3 "$work/costs.py" "$dir/cost.log")
}

cost_of() { echo "$costs" | awk -v n="$1" '$1 == n {print $3}'; }

# run_r CHARTS_CSV PIN: R drawing the charts of the CSV; leaves r_seconds, r_charts.
run_r() {
  local out
  runs=$((runs + 1))
  out=$($2 Rscript scripts/bench-batch.R "$1" "$work/r-png-$runs")
  r_seconds=$(echo "$out" | awk '/R_SECONDS/ {print $2}')
  r_charts=$(echo "$out" | awk '/R_CHARTS/ {print $2}')
}

echo "== batch with its PDFs: $products products x 10 characteristics x 100 samples; pinned to CPU $cpu"
build/bin/spc_bench_volume "$work/r-vol" "$products" 10 100
sizes=($((products / 8)) $((products / 4)) $((products / 2)) "$products")
declare -A cpu_of renderer_of wall_of chars_of costs_of
# keep N: the run just made, for the growth, where its CPU time is the lowest of N's so far.
keep() {
  local all
  all=$(cost_of ALL)
  if [ -z "${cpu_of[$1]:-}" ] || [ "$(echo "$all < ${cpu_of[$1]}" | bc -l)" = 1 ]; then
    cpu_of[$1]=$all renderer_of[$1]=$(cost_of spc-print) chars_of[$1]=$charts costs_of[$1]=$costs
  fi
}
all_seconds= r_all= r_pinned=
for round in 1 2; do
  run_batch "$products" ""
  all_seconds=$(best "$all_seconds" "$seconds")
  run_batch "$products" "$pinned"
  wall_of[$products]=$(best "${wall_of[$products]:-}" "$seconds")
  keep "$products"
  run_r "$work/r-vol/bench-data.csv" ""
  r_all=$(best "$r_all" "$r_seconds")
  run_r "$work/r-vol/bench-data.csv" "$pinned"
  r_pinned=$(best "$r_pinned" "$r_seconds")
  for n in "${sizes[@]:0:3}"; do
    run_batch "$n" "$pinned"
    wall_of[$n]=$(best "${wall_of[$n]:-}" "$seconds")
    keep "$n"
  done
done
full_charts=${chars_of[$products]}
pinned_seconds=${wall_of[$products]}
rate() { echo "$1 / $2" | bc -l; }
printf 'batch, all cores:  %d charts and their PDFs in %6.2f s = %6.1f charts/s\n' \
  "$full_charts" "$all_seconds" "$(rate "$full_charts" "$all_seconds")"
printf 'batch, pinned:     %d charts and their PDFs in %6.2f s = %6.1f charts/s\n' \
  "$full_charts" "$pinned_seconds" "$(rate "$full_charts" "$pinned_seconds")"
printf 'R, all cores:      %d charts to PNG in %6.2f s = %6.1f charts/s\n' \
  "$r_charts" "$r_all" "$(rate "$r_charts" "$r_all")"
printf 'R, pinned:         %d charts to PNG in %6.2f s = %6.1f charts/s\n' \
  "$r_charts" "$r_pinned" "$(rate "$r_charts" "$r_pinned")"
floor=$(echo "$r_pinned / 2" | bc -l)
printf 'pinned batch %.2f s beside its floor %.2f s (R pinned / 2): %s (%.2f times as fast as R)\n' \
  "$pinned_seconds" "$floor" "$(reached "$pinned_seconds <= $floor")" \
  "$(echo "$r_pinned / $pinned_seconds" | bc -l)"

echo "== CPU time a characteristic and peak memory (pinned, $full_charts characteristics)"
echo "${costs_of[$products]}" | while read -r name runs ms kb; do
  if [ "$name" = ALL ]; then
    printf '  %-9s %7.3f ms a characteristic\n' "in all" "$ms"
  else
    printf '  %-9s %5d runs %7.3f ms a characteristic, peak %5.2f MB resident (floor 16 MB): %s\n' \
      "$name" "$runs" "$ms" "$(echo "$kb / 1024" | bc -l)" "$(reached "$kb < 16384")"
  fi
done

echo "== growth with the number of characteristics (pinned; the lower CPU time of two rounds)"
lo= hi=
for n in "${sizes[@]}"; do
  c=${chars_of[$n]} s=${wall_of[$n]} all=${cpu_of[$n]}
  printf '%5d characteristics: %6.2f s pinned, %.3f ms a characteristic; CPU %.3f ms a characteristic (renderer %.3f)\n' \
    "$c" "$s" "$(echo "1000 * $s / $c" | bc -l)" "$all" "${renderer_of[$n]}"
  lo=$(best "$lo" "$all")
  if [ -z "$hi" ] || [ "$(echo "$all > $hi" | bc -l)" = 1 ]; then hi=$all; fi
done
printf 'CPU a characteristic from the smallest to the largest volume within %.1f %% (floor 10 %%): %s\n' \
  "$(echo "100 * ($hi - $lo) / $lo" | bc -l)" "$(reached "$hi <= $lo * 1.10")"
