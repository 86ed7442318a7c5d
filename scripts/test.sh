#!/usr/bin/env bash
# Builds the package twice (plain, and with AddressSanitizer + UBSan) and runs every test in both;
# then builds the fuzz targets with clang and runs each once over its seeds. Each build and test step
# reports its time (real, and CPU as user + sys).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  time cmake --build "$dir" -j "$jobs"
  # CTest starts the suites that took longest first; a tree that has not run them yet takes the
  # times the plain tree measured, so no long suite is left to run alone at the end.
  local costs=Testing/Temporary/CTestCostData.txt
  if [ ! -f "$dir/$costs" ] && [ -f "build/$costs" ]; then
    mkdir -p "$dir/Testing/Temporary" && cp "build/$costs" "$dir/$costs"
  fi
  (cd "$dir" && time ctest -j "$jobs" --output-on-failure --timeout 600)
}

source scripts/plain-build.sh
echo "== plain build =="
build_and_test build "${plain_config[@]}"
echo "== AddressSanitizer + UBSan build =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Assertions stay on; line tables are all the sanitizers' stack traces need, and compile and link far
# faster than full debug information. Unoptimised: at -O1 GCC 12 reports uninitialised reads inside
# libstdc++'s own regex code under the sanitizers. Sources compile one by one, without unity batches,
# as CMake's default build does: a source that lacks an include it needs fails here.
asan_flags="-O0 -g1"
build_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$asan_flags" \
  -DCMAKE_C_FLAGS_DEBUG="$asan_flags" -DKVT_SANITIZE=ON -DKVT_BENCH=OFF -DKVT_UNITY=OFF
echo "== fuzz targets: built with clang, each run once over its seeds =="
time bash scripts/fuzz.sh --smoke --jobs "$jobs"
