#!/usr/bin/env bash
# Times wdr lint and wdr fmt --check as whole processes beside wdc -q on the same sources, in
# interleaved rounds (wdc_rounds: each round runs every command once, in rotated order; median
# and range of each ratio to wdc), on tmpfs: examples/laser.wd, a 1 MiB and a 64 MiB source.
# Then wdr --version beside a dynamic empty program, and the peak memory of wdc, lint and
# fmt --check on the 1 MiB and the 64 MiB sources.
#
# Usage: bench/tools.sh [BUILD_DIR] [ROUNDS]   (default build/default, 41; built when missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
build="$(cd "$(dirname "$build")" && pwd)/$(basename "$build")"
rounds="${2:-41}"

wdc="$build/tools/wdc/wdc"
wdr="$build/tools/wdr/wdr"
bench="$build/bench"
for tool in "$wdc" "$wdr" "$bench/wdc_generate_source" "$bench/wdc_empty" "$bench/wdc_rounds"; do
  if [ ! -x "$tool" ]; then
    (cd "$root" && cmake --preset default && cmake --build --preset default)
    break
  fi
done
command -v /usr/bin/time >/dev/null || { echo "missing /usr/bin/time (see .ci/packages/bench.txt)" >&2; exit 1; }

folder="$(mktemp -d /dev/shm/wdc-tools.XXXXXX)"
trap 'rm -rf "$folder"' EXIT
cd "$folder"
"$bench/wdc_generate_source" large.wd 64M
"$bench/wdc_generate_source" mid.wd 1M
cp "$root/examples/laser.wd" example.wd
# In the layout, so that fmt --check finds nothing to change, as on the sources of a project
# that keeps them formatted; only blanks within lines change.
for name in large mid; do
  "$wdr" fmt "$name.wd" > formatted.wd || [ "$?" -eq 1 ]
  mv formatted.wd "$name.wd"
done
# Every source compiles cleanly, lint finds nothing in it and it is formatted, or the timings
# would be of the error path or of printing findings.
for name in large mid example; do
  if [ -n "$("$wdc" -q "$name")" ] || [ -n "$("$wdr" lint "$name.wd" 2>&1)" ] ||
    ! "$wdr" fmt --check "$name.wd" >/dev/null; then
    echo "$name.wd is not clean:" >&2
    "$wdc" -q "$name" >&2 || true
    "$wdr" lint "$name.wd" 2>&1 | head -n 5 >&2 || true
    exit 1
  fi
done

# name ROUNDS WARMUP: lint and fmt --check beside wdc on NAME.wd.
tools() {
  echo "== $1.wd ($(stat -c %s "$1.wd") bytes)"
  "$bench/wdc_rounds" "$2" "$3" "wdc=$wdc -q $1" "lint=$wdr lint $1.wd" \
    "fmt-check=$wdr fmt --check $1.wd"
  echo
}
tools example "$((rounds * 10))" 20
tools mid "$((rounds * 2))" 5
tools large "$((rounds / 4 + 1))" 2

echo "== wdr --version"
"$bench/wdc_rounds" "$((rounds * 10))" 20 "empty-dynamic=$bench/wdc_empty" "version=$wdr --version"
echo

# The peak resident set of one run varies by a few pages from run to run: the median of nine.
peak() {
  for _ in 1 2 3 4 5 6 7 8 9; do
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
  done | sort -n | sed -n 5p
}
for name in mid large; do
  echo "peak memory, $name.wd ($(($(stat -c %s $name.wd) / 1024)) KiB):" \
    "wdc $(peak "$wdc" -q $name) KiB," \
    "lint $(peak "$wdr" lint $name.wd) KiB," \
    "fmt --check $(peak "$wdr" fmt --check $name.wd) KiB"
done
