#!/usr/bin/env bash
# Installs what is missing for the tests too, builds everything, and runs every test through
# CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh
ctest --preset default -j2
