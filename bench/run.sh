#!/usr/bin/env bash
# Runs every benchmark and the side-by-side comparisons.
set -euo pipefail
build=${1:-build}
"$build/bench/clean_text_bench"
"$(dirname "$0")/compare-ripgrep.sh" "$build"
"$(dirname "$0")/startup.sh" "$build"
