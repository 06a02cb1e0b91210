#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tervona.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh tervona
exec build/bin/tervona "$@"
