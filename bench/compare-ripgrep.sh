#!/usr/bin/env bash
# End to end against ripgrep, as a user or a script meets each: the whole
# quillet-invoke process running clean_file at High (the mended detectors
# and the whole token catalogue) against ripgrep counting the ten patterns
# the scanner first shipped (rg -U -c -f seed-patterns.txt FILE), on three
# corpora: the planted corpus, 20 MB of prose, 20 MB of C headers. Each
# figure is the best of ROUNDS runs, the two tools taking turns in the same
# run; quillet's peak memory is printed against the file's size. Also the
# time a process takes to scan an empty text, and, labelled as such, the
# in-process benchmark of clean_text. Prints figures; never passes or fails.
#
# usage: bench/compare-ripgrep.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
out="$here/out"
mkdir -p "$out"

# The peer's patterns live beside the repository (in shared/bench of its
# parent); QUILLET_SEED_PATTERNS names them elsewhere.
seed=${QUILLET_SEED_PATTERNS:-}
if [[ -z "$seed" ]]; then
  repo=$(cd "$here/.." && pwd)
  for candidate in "$repo/../shared/bench/seed-patterns.txt" \
                   "$(git -C "$repo" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)/../../shared/bench/seed-patterns.txt"; do
    if [[ -f "$candidate" ]]; then seed=$(realpath "$candidate"); break; fi
  done
fi
if [[ -z "$seed" || ! -f "$seed" ]]; then
  echo "compare-ripgrep: seed-patterns.txt not found; set QUILLET_SEED_PATTERNS" >&2
  exit 1
fi

if ! command -v rg >/dev/null; then
  SUDO=(); [[ $(id -u) -ne 0 ]] && SUDO=(sudo)
  "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends ripgrep >/dev/null
fi

invoke="$build/quillet-invoke"
"$build/bench/make-corpus" "$out/planted.txt"
[[ -s "$out/prose.txt" && -s "$out/source.txt" ]] ||
  python3 "$here/make_text_corpora.py" "$out/prose.txt" "$out/source.txt"

# The token key and the remembered prompts go to a scratch data folder.
export XDG_DATA_HOME="$out/data"
mkdir -p "$XDG_DATA_HOME"

echo "end to end, best of $rounds (peer: rg -U -c -f $seed)"
printf '%-8s %10s %12s %12s %12s %8s %14s\n' corpus MB "rg MB/s" "quillet s" "quillet MB/s" ratio "peak/size"
for name in planted prose source; do
  file="$out/$name.txt"
  args=$(python3 -c 'import json,sys; print(json.dumps({"path": sys.argv[1], "sensitivity": 80, "mode": "mask", "customPatterns": []}))' "$file")
  python3 "$here/best_of.py" "$rounds" "$(python3 -c 'import json,sys; print(json.dumps([sys.argv[1:8], sys.argv[8:]]))' \
      rg -U -c --no-config -f "$seed" "$file" "$invoke" clean_file "$args")" >"$out/$name.json" ||
    { echo "compare-ripgrep: $name failed" >&2; exit 1; }
  python3 - "$name" "$file" "$out/$name.json" <<'PY'
import json, os, sys
name, path, result = sys.argv[1], sys.argv[2], json.load(open(sys.argv[3]))
size = os.path.getsize(path)
rg, quillet = result
print("%-8s %10.1f %12.1f %12.3f %12.1f %7.2fx %13.2fx" % (
    name, size / 1e6, size / rg["seconds"] / 1e6, quillet["seconds"], size / quillet["seconds"] / 1e6,
    rg["seconds"] / quillet["seconds"], quillet["peak_bytes"] / size))
PY
done

python3 "$here/best_of.py" "$rounds" "$(python3 -c 'import json,sys; print(json.dumps([sys.argv[1:]]))' \
    "$invoke" scan_text '{"text": "", "sensitivity": 80, "customPatterns": []}')" >"$out/empty.json"
python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))[0]; print("start: scan_text of an empty text, whole process: %.1f ms, peak %.1f MB" % (r["seconds"]*1e3, r["peak_bytes"]/1e6))' "$out/empty.json"

# In-process: clean_text alone on the planted corpus, no process start, no
# file reading or writing. Not comparable with the figures above.
"$build/bench/clean_text_bench" --benchmark_filter='BM_CleanText/sensitivity:80/custom:0$' \
  --benchmark_repetitions=3 --benchmark_format=json >"$out/clean_text.json" 2>/dev/null
python3 - "$out/clean_text.json" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
print("in-process clean_text benchmark (High, no custom patterns): %.1f MB/s" % (max(b["bytes_per_second"] for b in runs) / 1e6))
PY
