#!/bin/bash
# Installs what the program needs, builds it in build-program/ (the
# "program" preset, apart from the test builds) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset program >/dev/null
cmake --build --preset program
exec build-program/app/Vozididudira
