#!/usr/bin/env bash
# wdr under a real memory limit: whichever command runs out of memory, and wherever, says
# "wdr: out of memory" and ends with status 2; none aborts, and no file is left half written.
# Usage: memory_test.sh GROUP WDR WRITE_WORST_FILES
# The cases fall in groups, each a function GROUP_cases below, which run one at a time from
# the test suite; the group "all" runs every one in turn.
set -euo pipefail
export LC_ALL=C
group="$1" wdr="$2" write_worst_files="$3"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*" >&2; exit 1; }

# limited KB ARG...: wdr in KB KiB of address space; sets status, leaves out and err.
limited() {
  local kb="$1"
  shift
  status=0
  (ulimit -v "$kb"; timeout 120 "$wdr" "$@" > out 2> err) || status=$?
}
# clean WHAT: the last run either did its work (0 or 1, and no failed allocation went by
# unsaid) or ran out of memory as it must; counts the second kind in exhausted.
clean() {
  if [ "$status" -le 1 ]; then
    ! grep -q 'bad_alloc' err || fail "$1: status $status after: $(grep bad_alloc err | head -c 300)"
    return
  fi
  [ "$status" -eq 2 ] || fail "$1: status $status: $(head -c 300 err)"
  [ "$(tail -n 1 err)" = "wdr: out of memory" ] || fail "$1: status 2 with: $(head -c 300 err)"
  exhausted=$((exhausted + 1))
}

# The least memory the program starts in, to a few pages, with some to spare: below it the
# loader or the C++ runtime's own start fails, before any code of wdr runs.
low=1000 high=200000
while [ $((high - low)) -gt 16 ]; do
  mid=$(((low + high) / 2))
  if (ulimit -v "$mid"; "$wdr" --version > /dev/null 2>&1 && true) 2> /dev/null; then
    high=$mid
  else
    low=$mid
  fi
done
start=$((high + 64))

# --- The readers of compiled drivers, over the worst files, at limits from the start up to
# plenty: allocations fail in reading, decoding, listing, comparing and writing.
readers() {  # readers ARGS: the command over every worst file at every limit
  local args="$1" file step
  steps="0 256 512 1024 2048 4096 8192 16384 32768 65536"
  exhausted=0
  for file in worst/*.WDR; do
    for step in $steps; do
      # shellcheck disable=SC2086
      limited $((start + step)) $args "$file"
      clean "$args $file in $((start + step)) KiB"
    done
  done
  [ "$exhausted" -gt 0 ] || fail "$args never ran out of memory"
}
mkdir worst
"$write_worst_files" worst > /dev/null

dump_cases() { readers "dump"; }
dump_json_cases() { readers "dump --json"; }
check_cases() { readers "check"; }
decompile_cases() { readers "decompile"; }
decompile_literal_cases() { readers "decompile --literal"; }
html_cases() { readers "html"; }
diff_cases() { readers "diff worst/1.WDR"; }
diff_json_cases() { readers "diff --json worst/2.WDR"; }

sources_cases() {
  # --- Sources of 30 million blank lines (60 MB): lint and fmt run out of memory reading them,
  # or later, where the compiler itself needs 3 MiB for them.
  { yes $'\r' || true; } | head -n 30000000 > BLANK.WD
  before="$(cksum < BLANK.WD)"
  for args in "lint" "lint --json" "lint -Werror" "fmt" "fmt --check" "fmt -i"; do
    exhausted=0
    for kb in $((start + 1024)) 100000 2000000; do
      # shellcheck disable=SC2086
      limited "$kb" $args BLANK.WD
      clean "$args in $kb KiB"
    done
    [ "$exhausted" -gt 0 ] || fail "$args never ran out of memory"
  done
  [ "$(cksum < BLANK.WD)" = "$before" ] || fail "fmt -i changed the file it ran out of memory on"
  [ -z "$(find . -maxdepth 1 \( -name 'BLANK.WD?*' -o -name '.wdr-*' \))" ] ||
    fail "fmt -i left a file behind: $(ls -a)"
}

frame() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
initialize='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
initialized='{"jsonrpc":"2.0","method":"initialized","params":{}}'

lsp_document_cases() {
  # --- The language server: a document of the same blank lines opened. Its log may come
  # first; its last line is the message.
  {
    printf '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":'
    printf '{"uri":"file:///BLANK.WD","version":1,"languageId":"wd","text":"'
    { yes '\r\n' || true; } | head -n 30000000 | tr -d '\n'
    printf '"}}}'
  } > open.json
  {
    frame "$initialize"
    frame "$initialized"
    printf 'Content-Length: %d\r\n\r\n' "$(wc -c < open.json)"
    cat open.json
    frame '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
    frame '{"jsonrpc":"2.0","method":"exit"}'
  } > session
  rm open.json
  exhausted=0
  for kb in $((start + 1024)) 200000 400000 800000; do
    limited "$kb" lsp < session
    clean "lsp opening a large document in $kb KiB"
  done
  [ "$exhausted" -gt 0 ] || fail "lsp never ran out of memory on a large document"
  rm session
}

lsp_message_cases() {
  # --- The language server: a message whose body never stops growing. Its log may come first;
  # its last line is the message.
  exhausted=0
  for kb in $((start + 1024)) 200000; do
    # The body announced is as large as the server takes; the input fills it with zeros, and
    # stops when the server has gone.
    status=$(
      set +o pipefail
      ulimit -v "$kb"
      { frame "$initialize"; printf 'Content-Length: 1073741824\r\n\r\n'
        head -c 1073741824 /dev/zero; } 2> /dev/null | timeout 120 "$wdr" lsp > out 2> err
      echo "${PIPESTATUS[1]}"
    )
    clean "lsp reading a large message in $kb KiB"
  done
  [ "$exhausted" -gt 0 ] || fail "lsp never ran out of memory on a large message"
}

if [ "$group" = all ]; then
  for cases in $(compgen -A function | grep '_cases$'); do "$cases"; done
else
  declare -F "${group}_cases" > /dev/null || fail "no group $group"
  "${group}_cases"
fi
echo "ok: every command ran out of memory with a message and status 2 (start-up in $start KiB)"
