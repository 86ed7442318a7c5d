#!/usr/bin/env bash
# Prints the sample job end to end: builds the package, plays data/jobs/sample.job through kvtrender
# into the KVT command stream (out/sample.kvt), spools that stream through kvtspool on a sandbox
# printer into a print job (the device bytes in out/sample.prn), and decodes the device output on
# screen: ZOLT header, version lines, every device object, tail.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
source scripts/plain-build.sh
cmake -S . -B build -G Ninja "${plain_config[@]}" >/dev/null
cmake --build build -j "$(nproc)" --target kvtprint kvtspoolplay kvtdump kvtspool kvtjobown qvcmp
mkdir -p out
KVT_ROOT="$(mktemp -d)"
export KVT_ROOT
trap 'rm -rf "$KVT_ROOT"' EXIT
build/bin/kvtprint data/jobs/sample.job out/sample.kvt --device out/sample.prn
build/bin/kvtdump out/sample.prn
