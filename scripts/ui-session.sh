#!/usr/bin/env bash
# Plays a UI script on a dialog of the resource module, headless: builds kvtui and kvtres.vrm, runs
# the script (data/ui/settings.ui unless another is named), prints what the dialog hears, its control
# states and message boxes, and writes each dialog picture as PNG in out/ui/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target kvtui kvtres
mkdir -p out/ui
KVT_ROOT="$(mktemp -d)"
export KVT_ROOT
trap 'rm -rf "$KVT_ROOT"' EXIT
build/bin/kvtui --module build/bin/kvtres.vrm --script "${1:-data/ui/settings.ui}" --out out/ui
