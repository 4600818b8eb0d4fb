#!/usr/bin/env bash
# Builds Plankora with its tests (installing missing packages) and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)"
ctest --test-dir build/release -j"$(nproc)" --output-on-failure
# A short headless smoke run of the game itself, in a throwaway data folder.
smoke=$(mktemp -d)
trap 'rm -rf "$smoke"' EXIT
PLANKORA_SETTINGS="$PWD/tests/support/offline-settings.json" \
  build/release/plankora --headless --frames 120 --data-dir "$smoke"
echo "smoke run: ok"
