#!/usr/bin/env bash
# Installs what building and running need, builds the three programs, and starts the desktop
# tool; with no radio attached, beside a simulated one (scripts/demo.sh). Quiet when nothing is
# missing or rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh rq810 rq810-cli rq810-sim settings_template
exec scripts/demo.sh -- "$@"
