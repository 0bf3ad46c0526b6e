#!/bin/bash
# Installs what the program needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOZ_TESTS=OFF -DVOZ_BENCH=OFF >/dev/null
cmake --build build --target Vozididudira
exec build/app/Vozididudira
