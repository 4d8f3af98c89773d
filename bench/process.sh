#!/usr/bin/env bash
# Times whole wdc processes against their floors in interleaved rounds (wdc_rounds: each
# round runs every command once, in rotated order; median and range of each ratio), with
# the sources on tmpfs and on the disk: wdc on a 64 MiB source beside `wc -l` on the same
# file, and wdc on an example driver beside a static and a dynamic empty program. The
# durable write of the output (fsync of the file and of its folder) is timed on its own
# beside them, and so is wdc on a driver of one empty block. Then prints the peak memory of
# wdc on a 1 MiB and on a 64 MiB source.
#
# Usage: bench/process.sh [BUILD_DIR] [ROUNDS]   (default build/default, 41; built when missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
build="$(cd "$(dirname "$build")" && pwd)/$(basename "$build")"
rounds="${2:-41}"

wdc="$build/tools/wdc/wdc"
bench="$build/bench"
for tool in "$wdc" "$bench/wdc_generate_source" "$bench/wdc_empty" "$bench/wdc_empty_static" \
  "$bench/wdc_sync_floor" "$bench/wdc_rounds"; do
  if [ ! -x "$tool" ]; then
    (cd "$root" && cmake --preset default && cmake --build --preset default)
    break
  fi
done
for tool in python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (see .ci/packages/bench.txt)" >&2; exit 1; }
done

# One folder on tmpfs and one on the disk the build lies on.
tmpfs="$(mktemp -d /dev/shm/wdc-bench.XXXXXX)"
disk="$(mktemp -d "$build/wdc-bench.XXXXXX")"
trap 'rm -rf "$tmpfs" "$disk"' EXIT

prepare() {
  cd "$1"
  "$bench/wdc_generate_source" large.wd 64M
  "$bench/wdc_generate_source" mid.wd 1M
  cp "$root/examples/laser.wd" example.wd
  # A driver of one empty block: what wdc costs beside the durable write when there is
  # almost nothing to compile.
  printf 'COMMANDS\r\nEND_COMMANDS\r\n' > least.wd
  # Every source must compile cleanly, or the timings would be of the error path.
  for name in large mid example least; do
    if [ -n "$("$wdc" -q "$name")" ] || [ ! -f "${name^^}.WDR" ]; then
      echo "$name.wd does not compile cleanly:" >&2
      "$wdc" -q "$name" >&2 || true
      exit 1
    fi
  done
}

measure() {
  local where="$1" folder="$2"
  prepare "$folder"
  local large_out example_out
  large_out="$(stat -c %s LARGE.WDR)"
  example_out="$(stat -c %s EXAMPLE.WDR)"
  echo "== $where ($(df --output=fstype . | tail -n 1)): the 64 MiB source ($(stat -c %s large.wd) bytes)"
  "$bench/wdc_rounds" "$((rounds / 4 + 1))" 2 \
    "wc-l=/usr/bin/wc -l large.wd" "wdc=$wdc -q large" \
    "sync-floor=$bench/wdc_sync_floor SYNC.OUT $large_out"
  echo
  echo "== $where: examples/laser.wd ($(stat -c %s example.wd) bytes)"
  "$bench/wdc_rounds" "$((rounds * 10))" 20 \
    "empty-static=$bench/wdc_empty_static" "wdc=$wdc -q example" \
    "empty-dynamic=$bench/wdc_empty" "sync-floor=$bench/wdc_sync_floor SYNC.OUT $example_out" \
    "wdc-least=$wdc -q least"
  echo
}

measure tmpfs "$tmpfs"
measure disk "$disk"

# The peak resident set of one run varies by a few pages from run to run: take the median
# of nine.
cd "$tmpfs"
peak() {
  for _ in 1 2 3 4 5 6 7 8 9; do
    /usr/bin/time -f %M "$wdc" -q "$1" 2>&1 >/dev/null | tail -n 1
  done | sort -n | sed -n 5p
}
peak_mid="$(peak mid)"
peak_large="$(peak large)"
echo "peak memory: 1 MiB source $peak_mid KiB, 64 MiB source $peak_large KiB"
