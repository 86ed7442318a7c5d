#!/usr/bin/env bash
# Prints the sample job: builds the package, plays data/jobs/sample.job through kvtrender into the
# KVT command stream (out/sample.kvt), and decodes and checks that stream on screen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target kvtprint kvtdump
mkdir -p out
KVT_ROOT="$(mktemp -d)"
export KVT_ROOT
trap 'rm -rf "$KVT_ROOT"' EXIT
build/bin/kvtprint data/jobs/sample.job out/sample.kvt
build/bin/kvtdump out/sample.kvt
