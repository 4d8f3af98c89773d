#!/usr/bin/env bash
# wdr's command line: its commands, exit statuses and output files, over files in a scratch folder.
set -euo pipefail
wdr="$1" wdc="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\nMODEL\r\nNAME LP\r\nMIN_X 1\r\nMIN_Y 1\r\nTYPEFACE A\r\nEND_MODEL\r\nTYPEFACE A\r\nNAME A\r\nTYPE PICA\r\nFONT\r\nHEIGHT 1\r\nWIDTH 1\r\nCOMMAND F\r\nEND_FONT\r\nEND_TYPEFACE\r\n' > PRN.WD
"$wdc" -q prn
cp PRN.WDR GOOD.WDR
head -c 20 GOOD.WDR > CUT.WDR

"$wdr" --version | grep '^wdr ' > /dev/null || fail "--version"
"$wdr" --help | grep '^Usage: wdr COMMAND' > /dev/null || fail "--help"
"$wdr" check GOOD.WDR > out.txt || fail "check of a sound file"
grep -q 'GOOD.WDR: sound, 4 records' out.txt || fail "check output"
if "$wdr" check GOOD.WDR CUT.WDR > out.txt; then fail "check of a cut file"; fi
grep -q '^CUT.WDR: offset 0: prefix gives a table' out.txt || fail "check names the problem"
"$wdr" dump GOOD.WDR | grep 'RESET: "<27>E"' > /dev/null || fail "dump"
"$wdr" dump --json GOOD.WDR | grep '"kind": "commands"' > /dev/null || fail "dump --json"
"$wdr" dump CUT.WDR > /dev/null || fail "dump of a cut file"

mkdir back
"$wdr" decompile GOOD.WDR -o back/PRN.WD || fail "decompile -o"
(cd back && "$wdc" -q prn)
cmp back/PRN.WDR GOOD.WDR || fail "round trip through the command line"
"$wdr" decompile GOOD.WDR | cmp - back/PRN.WD || fail "decompile to standard output"
"$wdr" decompile --escapes GOOD.WDR | grep 'RESET <27>E' > /dev/null || fail "decompile --escapes"
if "$wdr" decompile CUT.WDR > /dev/null 2>&1; then fail "decompile of a cut file"; fi

"$wdr" diff GOOD.WDR back/PRN.WDR > out.txt || fail "diff of equal files"
[ ! -s out.txt ] || fail "diff of equal files prints nothing"
sed 's/RESET <27>E/RESET <27>F/' PRN.WD > back/PRN.WD
(cd back && "$wdc" -q prn)
if "$wdr" diff GOOD.WDR back/PRN.WDR > out.txt; then fail "diff of different files"; fi
grep -qx '~ commands / RESET: "<27>E" -> "<27>F"' out.txt || fail "diff output"

set +e
"$wdr" frobnicate GOOD.WDR 2> /dev/null; [ $? -eq 2 ] || fail "unknown command"
"$wdr" diff GOOD.WDR 2> /dev/null; [ $? -eq 2 ] || fail "diff with one file"
"$wdr" dump MISSING.WDR 2> /dev/null; [ $? -eq 2 ] || fail "missing file"
echo "all passed"
