#!/bin/bash
# Installs what the program needs, builds it in build-program/ (the
# "program" preset, apart from the test builds) and starts it in the folder
# it was called from, where its file dialogs then open.
set -euo pipefail
caller=$PWD
checkout=$(cd "$(dirname "$0")/.." && pwd)
cd "$checkout"
scripts/deps.sh build
cmake --preset program >/dev/null
cmake --build --preset program
cd "$caller"
exec "$checkout/build-program/app/Vozididudira"
