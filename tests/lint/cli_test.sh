#!/usr/bin/env bash
# wdr lint and wdr fmt through the command line: where the findings go, -W in its forms, the
# exit statuses and the rewriting of files.
set -euo pipefail
wdr="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*" >&2; exit 1; }
status() { set +e; "$@" > out.txt 2> err.txt; echo $? > rc.txt; set -e; cat rc.txt; }

printf 'COMMANDS\n    RESET   "<27>E"\nEND_COMMANDS\n' > SOUND.WD
printf 'COMMANDS\n    RESET   "<27>E" x\nEND_COMMANDS\n' > WARNED.WD
printf 'COMMANDS\n    XYZ\nEND_COMMANDS\n' > FAULTY.WD
printf 'COMMANDS\r\nRESET "<27>E"\r\nEND_COMMANDS\r\n' > LOOSE.WD

[ "$(status "$wdr" lint SOUND.WD)" = 0 ] || fail "lint of a sound source"
[ ! -s out.txt ] && [ ! -s err.txt ] || fail "lint of a sound source prints nothing"
[ "$(status "$wdr" lint WARNED.WD FAULTY.WD)" = 1 ] || fail "lint of a source with an error"
grep -qx "WARNED.WD:2:21: warning: text after the argument is ignored: 'x' \[-Wignored-text\]" \
  err.txt || fail "a warning in compiler form on standard error"
grep -qx 'FAULTY.WD:2:5: error: Illegal command XYZ' err.txt || fail "an error in compiler form"
[ ! -s out.txt ] || fail "nothing on standard output without --json"
[ "$(status "$wdr" lint WARNED.WD)" = 0 ] || fail "a warning alone"
[ "$(status "$wdr" lint -Werror WARNED.WD)" = 1 ] || fail "-Werror"
grep -q '\[-Werror=ignored-text\]' err.txt || fail "-Werror names the warning"
[ "$(status "$wdr" lint -Werror -Wno-ignored-text WARNED.WD)" = 0 ] || fail "-Wno-<name>"
[ "$(status "$wdr" lint -W no-ignored-text -Werror -Wignored-text WARNED.WD)" = 1 ] ||
  fail "the later of -Wno-<name> and -W<name> wins"
[ "$(status "$wdr" lint --json WARNED.WD)" = 0 ] || fail "--json"
grep -q '"name": "ignored-text"' out.txt || fail "--json writes the findings on standard output"
[ ! -s err.txt ] || fail "--json writes nothing on standard error"
[ "$(status "$wdr" lint -Wno-such-warning SOUND.WD)" = 2 ] || fail "an unknown warning"
[ "$(status "$wdr" lint MISSING.WD SOUND.WD)" = 2 ] || fail "a file that cannot be read"
[ "$(status "$wdr" lint)" = 2 ] || fail "lint without a file"
mkfifo PIPE.WD
[ "$(status timeout 10 "$wdr" lint PIPE.WD)" = 2 ] || fail "lint refuses a FIFO at once"
grep -qx 'wdr: PIPE.WD: not a regular file' err.txt || fail "lint names the FIFO"
[ "$(status timeout 10 "$wdr" fmt PIPE.WD)" = 2 ] || fail "fmt refuses a FIFO at once"
rm PIPE.WD

[ "$(status "$wdr" fmt LOOSE.WD)" = 0 ] || fail "fmt to standard output"
printf 'COMMANDS\r\n    RESET   "<27>E"\r\nEND_COMMANDS\r\n' | cmp - out.txt || fail "fmt output"
[ "$(status "$wdr" fmt --check SOUND.WD LOOSE.WD)" = 1 ] || fail "fmt --check"
[ "$(cat out.txt)" = LOOSE.WD ] || fail "fmt --check names the file that is not formatted"
[ "$(status "$wdr" fmt --check -i LOOSE.WD)" = 2 ] || fail "--check with -i"
[ "$(status "$wdr" fmt -i LOOSE.WD)" = 0 ] || fail "fmt -i"
[ "$(status "$wdr" fmt --check LOOSE.WD)" = 0 ] || fail "fmt -i leaves the file formatted"
[ "$(ls | grep -c WD)" = 4 ] || fail "fmt -i leaves no other file"
[ "$(status "$wdr" fmt MISSING.WD)" = 2 ] || fail "fmt of a file that cannot be read"
"$wdr" --help | grep -q '^  lint ' || fail "--help lists lint"
"$wdr" --help | grep -q '^  fmt ' || fail "--help lists fmt"
echo "all passed"
