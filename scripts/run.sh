#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop tool; with no radio attached, beside a
# simulated one (scripts/demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec scripts/demo.sh -- "$@"
