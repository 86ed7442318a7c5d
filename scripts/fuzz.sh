#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, -DKVT_FUZZ=ON, in build-fuzz) and runs each of them, --jobs at a
# time: new inputs go to out/fuzz/corpus/<target>, crashes, hangs, leaks and allocations of 512 MB or
# more to out/fuzz/crashes/<target>/, the log to out/fuzz/logs/<target>.log; a summary of executions
# and coverage is printed at the end.
#   bash scripts/fuzz.sh [--seconds N] [--jobs N] [target ...]   fuzz each target N seconds (default 600)
#   bash scripts/fuzz.sh --smoke                                  run every target once over its seeds (CI)
# The exit status is non-zero when a target does not build or any run found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
jobs=4
smoke=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --smoke) smoke=1; shift ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

bash scripts/deps.sh
build=build-fuzz
# Line tables are all a crash report needs. Sources compile in unity batches, as in the test command's
# plain build; only the fuzz targets and what makes their seeds are built.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DKVT_FUZZ=ON -DKVT_BENCH=OFF -DKVT_UNITY=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target kvtfuzzers

out=out/fuzz
mkdir -p "$out/corpus" "$out/crashes" "$out/logs"
# Seeds: the checked-in ones, what each target's seed program writes, and what the build makes.
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
while IFS='=' read -r name folder; do
  [ -n "$name" ] || continue
  mkdir -p "$seeds/$name"
  if [ -d "$folder/corpus/$name" ]; then cp "$folder/corpus/$name"/* "$seeds/$name/"; fi
  if [ -x "$build/bin/${name}_seeds" ]; then "$build/bin/${name}_seeds" "$seeds/$name"; fi
done < "$build/fuzzers.txt"
ASAN_OPTIONS=detect_leaks=0 python3 scripts/fuzz_seeds.py "$build/bin" "$PWD" "$seeds" "$jobs"

if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cut -d= -f1 "$build/fuzzers.txt" | grep -v '^$')
fi

run_one() {
  local name=$1 folder
  folder=$(grep "^$name=" "$build/fuzzers.txt" | cut -d= -f2)
  local corpus="$out/corpus/$name" crashes="$out/crashes/$name/"
  mkdir -p "$corpus" "$crashes"
  # No single allocation may reach 512 MB, far below the 2 GiB a block of the platform may have: a
  # size read from the input that decides an allocation shows here.
  local args=(-artifact_prefix="$crashes" -timeout=25 -rss_limit_mb=2560 -malloc_limit_mb=512 -print_final_stats=1)
  # One process a corpus: re-reading its folder every second would only cost time.
  args+=(-reload=0)
  if [ -f "$folder/$name.dict" ]; then args+=(-dict="$folder/$name.dict"); fi
  if [ "$smoke" -eq 1 ]; then
    args+=(-runs=0)
  else
    args+=(-max_total_time="$seconds")
  fi
  # Modules stay loaded in a fuzz build, so leaks of a module's process-wide state are reported too;
  # fontconfig's own are suppressed by name (scripts/lsan_fuzz.supp).
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan_fuzz.supp":print_suppressions=0 \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/$name" "${args[@]}" "$corpus" "$seeds/$name" >"$out/logs/$name.log" 2>&1
}
export -f run_one
export build out seconds smoke seeds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {} || { echo "fuzz.sh: {} failed, see '"$out"'/logs/{}.log" >&2; exit 1; }' || status=1

printf '%-24s %12s %8s %8s\n' target executions cov ft
for name in "${targets[@]}"; do
  log="$out/logs/$name.log"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  printf '%-24s %12s %8s %8s\n' "$name" "${execs:--}" "${cov:--}" "${ft:--}"
done
exit $status
