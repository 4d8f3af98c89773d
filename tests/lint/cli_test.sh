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
# A source is mapped where it can be; what cannot be is read as it was, with its messages.
: > EMPTY.WD
[ "$(status "$wdr" lint EMPTY.WD)" = 0 ] && [ ! -s err.txt ] || fail "lint of an empty source"
mkdir DIR.WD
[ "$(status "$wdr" lint DIR.WD)" = 2 ] || fail "lint of a directory"
grep -qx 'wdr: DIR.WD: not a regular file' err.txt || fail "lint names the directory"
ln -s WARNED.WD LINK.WD
[ "$(status "$wdr" lint LINK.WD)" = 0 ] && grep -q '^LINK.WD:2:21: warning' err.txt ||
  fail "lint through a link"
rm -r EMPTY.WD DIR.WD LINK.WD

[ "$(status "$wdr" fmt LOOSE.WD)" = 0 ] || fail "fmt to standard output"
printf 'COMMANDS\r\n    RESET   "<27>E"\r\nEND_COMMANDS\r\n' | cmp - out.txt || fail "fmt output"
[ "$(status "$wdr" fmt --check SOUND.WD LOOSE.WD)" = 1 ] || fail "fmt --check"
[ "$(cat out.txt)" = LOOSE.WD ] || fail "fmt --check names the file that is not formatted"
[ "$(status "$wdr" fmt --check -i LOOSE.WD)" = 2 ] || fail "--check with -i"
[ "$(status "$wdr" fmt -i LOOSE.WD)" = 0 ] || fail "fmt -i"
[ "$(status "$wdr" fmt --check LOOSE.WD)" = 0 ] || fail "fmt -i leaves the file formatted"
[ "$(ls | grep -c WD)" = 4 ] || fail "fmt -i leaves no other file"
[ "$(status "$wdr" fmt MISSING.WD)" = 2 ] || fail "fmt of a file that cannot be read"
# --fix: the mends applied in place, told one a line, then what is left as usual. The line
# with an error keeps its warning and its text.
printf 'COMMANDS\n    BOLD_ON <27>(s3b\n    ITALIC_ON <27(s1s\nEND_COMMANDS\nTYPEFACE A\n    NAME "A"\n    TYPE PICA\n    SERIF no\n' > FIX.WD
cp FIX.WD FIX.BEFORE
[ "$(status "$wdr" lint --fix FIX.WD)" = 1 ] || fail "lint --fix of a source with an error"
grep -qx "FIX.WD:2:13: fixed: the argument of BOLD_ON is not quoted, so it is folded to upper case \[-Wunquoted-folded\]" \
  err.txt || fail "--fix tells a mend in compiler form"
grep -qx "FIX.WD:8:11: fixed: SERIF takes no argument: 'no' is ignored \[-Wignored-argument\]" \
  err.txt || fail "--fix tells every mend"
grep -qx 'FIX.WD:3:15: error: Missing > terminator' err.txt || fail "--fix reports what is left"
grep -q 'FIX.WD:3:15: warning: .*\[-Wunquoted-folded\]' err.txt ||
  fail "no mend on a line with an error"
printf 'COMMANDS\n    BOLD_ON "<27>(s3b"\n    ITALIC_ON <27(s1s\nEND_COMMANDS\nTYPEFACE A\n    NAME "A"\n    TYPE PICA\n    SERIF\n' |
  cmp - FIX.WD || fail "--fix rewrites the file with the mends"
[ "$(status "$wdr" lint --fix FIX.WD)" = 1 ] || fail "lint --fix again"
! grep -q 'fixed:' err.txt || fail "--fix a second time mends nothing"
inode="$(ls -i SOUND.WD)"
[ "$(status "$wdr" lint --fix SOUND.WD)" = 0 ] || fail "lint --fix of a sound source"
[ "$(ls -i SOUND.WD)" = "$inode" ] || fail "--fix leaves a file without mends untouched"
cp FIX.BEFORE FIXJ.WD
[ "$(status "$wdr" lint --fix --json FIXJ.WD)" = 1 ] || fail "lint --fix --json"
grep -q '^FIXJ.WD:2:13: fixed: ' err.txt || fail "--fix --json tells the mends on standard error"
grep -q '"text": "Missing > terminator"' out.txt || fail "--fix --json writes what is left"
! grep -q '"ignored-argument"' out.txt || fail "--fix --json writes only what is left"
cp FIX.BEFORE RO.WD
chmod a-w RO.WD
[ "$(status "$wdr" lint --fix RO.WD)" = 2 ] || fail "lint --fix of a read-only file"
grep -q '^wdr: cannot rewrite RO.WD: it is read-only' err.txt || fail "--fix says why it refuses"
! grep -q 'fixed:' err.txt || fail "--fix tells no mend it could not write"
grep -q 'RO.WD:8:11: warning: SERIF takes no argument' err.txt ||
  fail "--fix reports the findings of the file it could not rewrite"
cmp FIX.BEFORE RO.WD || fail "--fix leaves a read-only file as it was"

# --list: every warning, in the catalogue's order, without a file.
[ "$(status "$wdr" lint --list)" = 0 ] || fail "lint --list"
head -n 1 out.txt | grep -qx 'line-too-long  *a line longer than 256 characters is cut' ||
  fail "--list: a warning's name and summary on each line"
grep -q '^missing-line-end  ' out.txt || fail "--list names every warning"
[ "$(status "$wdr" lint --list SOUND.WD)" = 2 ] || fail "--list takes no file"
"$wdr" lint --help | grep -q -- '--fix' || fail "lint --help tells --fix"

"$wdr" --help | grep -q '^  lint ' || fail "--help lists lint"
"$wdr" --help | grep -q '^  fmt ' || fail "--help lists fmt"
echo "all passed"
