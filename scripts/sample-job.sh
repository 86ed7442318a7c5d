#!/usr/bin/env bash
# Prints the sample job end to end: builds the package, plays data/jobs/sample.job through the print
# road into device bytes under out/, and decodes them on screen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/bin/kvtprint ]; then
  echo "The job player is not built yet: the print road is still being assembled."
  exit 0
fi
mkdir -p out
build/bin/kvtprint data/jobs/sample.job --out out/sample.prn
build/bin/kvtdump out/sample.prn
