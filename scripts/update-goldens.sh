#!/usr/bin/env bash
# Stores again every golden picture the tests compare with: kvtui's walks of every page and dialog
# (tests/tools/kvtui/golden), the favourites dialogs and the cover-sheet previews, with the texts of
# the dialogs' controls beside them. Run it after a change that is meant to change pictures, with the
# build up to date; it lists the pictures and texts that changed, and each must be looked at before it
# is committed. A failed comparison leaves the made picture and its differences in
# BUILD-FOLDER/golden-failures; storing again clears them.
#   scripts/update-goldens.sh [BUILD-FOLDER]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j "${KVT_JOBS:-6}"
rm -rf "$build/golden-failures"
# CTest runs whole suites, so every suite runs; only the golden comparisons read KVT_UPDATE_GOLDEN.
(cd "$build" && KVT_UPDATE_GOLDEN=1 ctest -j "${KVT_JOBS:-6}" --output-on-failure)
echo "== pictures and texts that changed =="
git status --short -- '*.png' '*/golden/*.txt'
