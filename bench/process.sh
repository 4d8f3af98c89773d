#!/usr/bin/env bash
# Times whole wdc processes against two floors in the same hyperfine run: `wc -l` on the
# same 64 MiB source, and a program that does nothing next to wdc on an example driver.
# Prints both ratios and the peak memory of wdc on a 1 MiB and on a 64 MiB source.
#
# Usage: bench/process.sh [BUILD_DIR]   (default build/default; built when missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
build="$(cd "$(dirname "$build")" && pwd)/$(basename "$build")"

wdc="$build/tools/wdc/wdc"
generate="$build/bench/wdc_generate_source"
empty="$build/bench/wdc_empty"
if [ ! -x "$wdc" ] || [ ! -x "$generate" ] || [ ! -x "$empty" ]; then
  (cd "$root" && cmake --preset default && cmake --build --preset default)
fi
for tool in hyperfine python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (see .ci/packages/bench.txt)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$generate" large.wd 64M
"$generate" mid.wd 1M
example=""
for candidate in "$root/examples/laser.wd" "$root"/examples/*.wd; do
  if [ -f "$candidate" ]; then example="$candidate"; break; fi
done
if [ -n "$example" ]; then
  cp "$example" example.wd
  example_label="examples/$(basename "$example")"
else
  "$generate" example.wd small
  example_label="generated small driver (no example drivers found)"
fi

# Every source must compile cleanly, or the timings would be of the error path.
for name in large mid example; do
  if [ -n "$("$wdc" -q "$name")" ] || [ ! -f "${name^^}.WDR" ]; then
    echo "$name.wd does not compile cleanly:" >&2
    "$wdc" -q "$name" >&2 || true
    exit 1
  fi
done

echo "== wdc on a $(stat -c %s large.wd)-byte source, beside wc -l on the same file"
hyperfine -N --warmup 3 --min-runs 20 \
  --export-json large.json --export-markdown large.md \
  "wc -l large.wd" "$wdc -q large"

echo
echo "== wdc on $example_label ($(stat -c %s example.wd) bytes), beside an empty program"
hyperfine -N --warmup 100 --min-runs 1000 \
  --export-json example.json --export-markdown example.md \
  "$empty" "$wdc -q example"

# The peak resident set of one run varies by a few pages from run to run: take the median
# of nine.
peak() {
  for _ in 1 2 3 4 5 6 7 8 9; do
    /usr/bin/time -f %M "$wdc" -q "$1" 2>&1 >/dev/null | tail -n 1
  done | sort -n | sed -n 5p
}
peak_mid="$(peak mid)"
peak_large="$(peak large)"

echo
cat large.md
echo
cat example.md
echo
python3 - "$peak_mid" "$peak_large" <<'EOF'
import json, sys

def means(path):
    return [r["mean"] for r in json.load(open(path))["results"]]

wc, large = means("large.json")
empty, example = means("example.json")
peak_mid, peak_large = int(sys.argv[1]), int(sys.argv[2])
spread = abs(peak_large - peak_mid) / min(peak_mid, peak_large)

def verdict(ok):
    return "met" if ok else "NOT met"

print(f"large source:   wdc {large * 1e3:8.2f} ms, wc -l {wc * 1e3:8.2f} ms, "
      f"ratio {large / wc:6.2f} (target <= 2.0: {verdict(large / wc <= 2.0)})")
print(f"example driver: wdc {example * 1e3:8.3f} ms, empty {empty * 1e3:8.3f} ms, "
      f"ratio {example / empty:6.2f} (target <= 1.5: {verdict(example / empty <= 1.5)})")
print(f"peak memory:    1 MiB source {peak_mid} KiB, 64 MiB source {peak_large} KiB, "
      f"spread {spread * 100:.1f}% (target <= 10% and < 4096 KiB: "
      f"{verdict(spread <= 0.10 and max(peak_mid, peak_large) < 4096)})")
EOF
