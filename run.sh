#!/usr/bin/env bash
# Builds Plankora (installing missing packages) and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake --preset release -DPLANKORA_BUILD_TESTS=OFF -DPLANKORA_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target plankora
exec build/release/plankora "$@"
