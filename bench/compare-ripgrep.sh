#!/usr/bin/env bash
# Scans the benchmark corpus with quillet's clean_text at High (the mended
# detectors and the whole token catalogue) and with ripgrep counting the ten
# patterns the scanner began with (rg -U -c), in the same run, and prints
# both throughputs and their ratio. Prints figures; never passes or fails.
#
# usage: bench/compare-ripgrep.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
out="$here/out"
mkdir -p "$out"

if ! command -v rg >/dev/null; then
  SUDO=(); [[ $(id -u) -ne 0 ]] && SUDO=(sudo)
  "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends ripgrep >/dev/null
fi

"$build/bench/make-corpus" "$out/corpus.txt" "$out/patterns.txt"
bytes=$(stat -c %s "$out/corpus.txt")

"$build/bench/clean_text_bench" --benchmark_filter='BM_CleanText/sensitivity:80/custom:0$' \
  --benchmark_repetitions=3 --benchmark_format=json >"$out/clean_text.json" 2>/dev/null
quillet_mbs=$(python3 - "$out/clean_text.json" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
print("%.1f" % (max(b["bytes_per_second"] for b in runs) / 1e6))
PY
)

# Multi-line mode so [\s\S]*? and \s may cross lines, as they do in quillet.
rg_args=(-U -c --no-config -f "$out/patterns.txt" "$out/corpus.txt")
best_ns=
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  matches=$(rg "${rg_args[@]}")
  elapsed=$(($(date +%s%N) - start))
  if [[ -z "$best_ns" || $elapsed -lt $best_ns ]]; then best_ns=$elapsed; fi
done
rg_mbs=$(python3 -c "print('%.1f' % ($bytes / ($best_ns / 1e9) / 1e6))")

echo "corpus: $bytes bytes; rg: $(wc -l <"$out/patterns.txt") patterns, $matches matching lines"
echo "quillet clean_text (High, catalogue + detectors, no custom patterns): $quillet_mbs MB/s"
echo "ripgrep -U -c (the first ten patterns):                             $rg_mbs MB/s"
python3 -c "print('ratio quillet/ripgrep: %.2f' % ($quillet_mbs / $rg_mbs))"
