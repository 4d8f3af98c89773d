#!/usr/bin/env bash
# wdr lsp as a process: its exit statuses, and that it ends when its client goes away.
# Usage: process_test.sh WDR
set -uo pipefail
export LC_ALL=C
wdr="$1"
failures=0

frame() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
initialize='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
open='{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///p.wd","version":1,"text":"COMMANDS\r\nX\r\n"}}}'
shutdown='{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
exit_='{"jsonrpc":"2.0","method":"exit"}'

# expect NAME STATUS COMMAND...: the command ends within 10 s with STATUS.
expect() {
  local name="$1" status="$2"
  shift 2
  timeout 10 "$@"
  local got=$?
  if [ "$got" = "$status" ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: exit status $got, not $status"
    failures=$((failures + 1))
  fi
}

expect "shutdown and exit end with 0" 0 \
  sh -c "{ $(declare -f frame); frame '$initialize'; frame '$shutdown'; frame '$exit_'; } | '$wdr' lsp >/dev/null"
expect "exit without shutdown ends with 1" 1 \
  sh -c "{ $(declare -f frame); frame '$initialize'; frame '$exit_'; } | '$wdr' lsp >/dev/null"
expect "the end of the input ends with 1" 1 sh -c "'$wdr' lsp </dev/null >/dev/null"
expect "an unknown code page is a usage error" 2 sh -c "'$wdr' lsp --code-page 437 </dev/null 2>/dev/null"
# The client stops reading: the next answer cannot be written, and the server ends. The input
# stays open meanwhile (blank lines between messages, until the server has gone), so a server
# that ignored the failed write would wait for the timeout.
symbols='{"jsonrpc":"2.0","id":3,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///p.wd"}}}'
keep_open() { for _ in $(seq 100); do printf '\r\n' || return; sleep 0.2; done; }
{ frame "$initialize"; frame "$open"; sleep 1; frame "$symbols"; keep_open; } |
  timeout 10 "$wdr" lsp 2>/dev/null | head -c 1 >/dev/null
status=("${PIPESTATUS[@]}")
if [ "${status[1]}" = 1 ]; then
  echo "ok: a client that went away ends the server"
else
  echo "FAILED: a client that went away ends the server: exit status ${status[1]}, not 1"
  failures=$((failures + 1))
fi

# The answers come framed, diagnostics among them.
out="$({ frame "$initialize"; frame "$open"; frame "$shutdown"; frame "$exit_"; } | timeout 10 "$wdr" lsp)"
if [[ "$out" == Content-Length:* && "$out" == *'"message":"Illegal command X"'* ]]; then
  echo "ok: framed answers with the diagnostics"
else
  echo "FAILED: framed answers with the diagnostics: $out"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ]
