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
# Phone numbers depend on the locale's region: the goal lines under others.
for locale in en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8; do
  LC_ALL=$locale "$build/bench/public_recall" | grep -E '^(public-example set|GOAL)'
done
"$build/bench/real_text_false_alarms"
"$build/bench/extract_bench"
"$here/compare-ripgrep.sh" "$build"
"$here/document_clean.sh" "$build"
"$here/pdf_redaction.sh" "$build"
"$here/pdf_check_cost.sh" "$build"
"$here/startup.sh" "$build"
