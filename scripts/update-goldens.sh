#!/usr/bin/env bash
# Stores again every golden picture the tests compare with: kvtui's walks of every page and dialog
# (tests/tools/kvtui/golden), the favourites dialogs and the cover-sheet previews. Run it after a
# change that is meant to change pictures, with the build up to date; it lists the pictures that
# changed, and each must be looked at before it is committed.
#   scripts/update-goldens.sh [BUILD-FOLDER]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j "${KVT_JOBS:-6}"
# CTest runs whole suites, so every suite runs; only the golden comparisons read KVT_UPDATE_GOLDEN.
(cd "$build" && KVT_UPDATE_GOLDEN=1 ctest -j "${KVT_JOBS:-6}" --output-on-failure)
echo "== pictures that changed =="
git status --short -- '*.png'
