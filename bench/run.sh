#!/usr/bin/env bash
# Runs every benchmark and the side-by-side comparisons. Prints figures;
# never passes or fails on them.
set -euo pipefail
build=${1:-build}
here=$(dirname "$0")
"$build/bench/clean_text_bench"
"$build/bench/regex_exact_bench"
"$build/bench/recall"
"$build/bench/false_alarms"
"$build/bench/public_recall"
"$build/bench/real_text_false_alarms"
"$build/bench/extract_bench"
"$here/compare-ripgrep.sh" "$build"
"$here/document_clean.sh" "$build"
"$here/pdf_redaction.sh" "$build"
"$here/pdf_check_cost.sh" "$build"
"$here/startup.sh" "$build"
