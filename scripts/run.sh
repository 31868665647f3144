#!/usr/bin/env bash
# Installs what is missing, builds Vexo and the simulated card libraries, and starts Vexo.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh build
exec ./build/bin/vexo "$@"
