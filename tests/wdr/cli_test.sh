#!/usr/bin/env bash
# wdr's command line: its commands, exit statuses and output files, over files in a scratch
# folder; inputs that are no driver at all, output that cannot be written, every usage error.
# Usage: cli_test.sh GROUP WDR WDC EXAMPLES WRITE_WORST_FILES [plain|sanitized]
# The cases fall in groups, each a function GROUP_cases below, which run one at a time from
# the test suite; the group "all" runs every one in turn.
set -euo pipefail
group="$1" wdr="$2" wdc="$3" examples="$4" write_worst_files="$5" build="${6:-plain}"
# Under the sanitizers wdr reserves terabytes of shadow memory and runs ten times slower: no
# memory limit then, and more time.
memory=200000 seconds=20
if [ "$build" = sanitized ]; then memory=unlimited seconds=200; fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs wdr with a time limit; sets status, and leaves standard output and error in out, err.
run() {
  status=0
  timeout "$seconds" "$wdr" "$@" > out 2> err || status=$?
}
expect() {  # expect STATUS WHAT: the status of the last run
  [ "$status" -eq "$1" ] || fail "$2: status $status, not $1; stderr: $(head -c 300 err)"
}

limited() {  # limited WHAT ARG...: wdr in 200 MB with a time limit; status 0 or 1
  local what="$1"
  shift
  status=0
  (ulimit -v "$memory"; timeout "$seconds" "$wdr" "$@" > out 2> err) || status=$?
  [ "$status" -le 1 ] || fail "$what: status $status: $(head -c 300 err)"
}
within() {  # within WHAT BYTES: the output of the last run against the bound for BYTES
  [ "$(wc -c < out)" -le $((256 * $2 + 65536)) ] || fail "$1: $(wc -c < out) bytes of output"
}

worst_files() {  # the worst files, in worst/, made once
  [ ! -d worst ] || return 0
  mkdir worst
  "$write_worst_files" worst > worst/list
  le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"; }
  table=$((65535 - 202 - 4))
  {
    le16 "$table"; le16 202
    head -c $((table - 4)) /dev/zero | tr '\0' '\377'
    for _ in $(seq 100); do le16 4; done
    le16 "$table"
  } > worst/OVERLAP.WDR
}

# The files that every group reads.
printf 'COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\nMODEL\r\nNAME LP\r\nMIN_X 1\r\nMIN_Y 1\r\nTYPEFACE A\r\nEND_MODEL\r\nTYPEFACE A\r\nNAME A\r\nTYPE PICA\r\nFONT\r\nHEIGHT 1\r\nWIDTH 1\r\nCOMMAND F\r\nEND_FONT\r\nEND_TYPEFACE\r\n' > PRN.WD
"$wdc" -q prn
cp PRN.WDR GOOD.WDR
head -c 20 GOOD.WDR > CUT.WDR
cp "$examples/laser.wd" laser.wd
"$wdc" -q laser
sed 's/RESET <27>E/RESET <27>F/' PRN.WD > OTHER.WD
"$wdc" -q other
mkdir folder
mkfifo fifo

main_cases() {
  # --- The main paths.
  run --version; expect 0 "--version"; grep -q '^wdr ' out || fail "--version"
  run --help; expect 0 "--help"; grep -q '^Usage: wdr COMMAND' out || fail "--help"
  cp out help
  for command in dump check decompile diff html; do
    grep -q "^  $command " help || fail "--help lists $command"
    run "$command" --help; expect 0 "$command --help"
    grep -q "^Usage: wdr $command" out || fail "$command --help"
  done

  run check GOOD.WDR; expect 0 "check of a sound file"
  grep -q 'GOOD.WDR: sound, 4 records' out || fail "check output"
  run check GOOD.WDR CUT.WDR; expect 1 "check of a cut file"
  grep -q '^CUT.WDR: offset 0: prefix gives a table' out || fail "check names the problem"
  run dump GOOD.WDR; expect 0 "dump"; grep -q 'RESET: "<27>E"' out || fail "dump"
  run dump --json GOOD.WDR; expect 0 "dump --json"; grep -q '"kind": "commands"' out || fail "dump --json"
  run dump CUT.WDR; expect 0 "dump of a cut file"

  # Decompiling: escapes by default, the control bytes themselves with --literal; both give the
  # same driver back.
  mkdir back
  run decompile GOOD.WDR -o back/PRN.WD; expect 0 "decompile -o"
  [ ! -s out ] || fail "decompile -o writes nothing to standard output"
  (cd back && "$wdc" -q prn)
  cmp back/PRN.WDR GOOD.WDR || fail "round trip through the command line"
  run decompile GOOD.WDR; expect 0 "decompile"
  cmp out back/PRN.WD || fail "decompile to standard output"
  grep -Eq 'RESET +<27>E' out || fail "decompile writes escapes by default"
  run decompile --escapes GOOD.WDR; cmp out back/PRN.WD || fail "--escapes is the default"
  run decompile --literal GOOD.WDR -o back/PRN.WD; expect 0 "decompile --literal"
  grep -Eq $'RESET +\eE' back/PRN.WD || fail "--literal writes the ESC byte itself"
  (cd back && "$wdc" -q prn)
  cmp back/PRN.WDR GOOD.WDR || fail "round trip with --literal"
  run decompile CUT.WDR; expect 1 "decompile of a cut file"
  grep -q 'no source compiles' err || fail "decompile says why"

  run diff GOOD.WDR back/PRN.WDR; expect 0 "diff of equal files"
  [ ! -s out ] || fail "diff of equal files prints nothing"
  sed 's/RESET <27>E/RESET <27>F/' PRN.WD > back/PRN.WD
  (cd back && "$wdc" -q prn)
  run diff GOOD.WDR back/PRN.WDR; expect 1 "diff of different files"
  grep -qx '~ commands / RESET: "<27>E" -> "<27>F"' out || fail "diff output"
  run diff --json GOOD.WDR back/PRN.WDR; expect 1 "diff --json"
  grep -q '"change": "changed"' out || fail "diff --json output"

  run html LASER.WDR -o page.html; expect 0 "html -o"
  grep -q '<svg' page.html || fail "html draws width charts"
  if grep -Eiq '<script|<link|<img|src=|url\(|https?:' page.html; then
    fail "the page fetches nothing and runs nothing"
  fi
  run html LASER.WDR; cmp out page.html || fail "html to standard output"
}

docs_cases() {
  run --help; cp out help
  # README and wdr(1) know every command and every name of every option that the program has:
  # the command's README section, and its synopsis or entry in wdr(1), name each one as itself,
  # not as part of a longer name (-i is not found in --in-place).
  readme="$examples/../README.md" manual="$examples/../man/wdr.1.scd"
  for command in $(sed -n '/^Commands:/,/^$/s/^  \([a-z]*\) .*/\1/p' help); do
    section="$(sed -n "/^### wdr $command /,/^##/p" "$readme")"
    [ -n "$section" ] || fail "README has no section for $command"
    synopsis="$(grep "^\*wdr\* \*$command\*" "$manual")" || fail "wdr(1) has no $command"
    entry="$(sed -n '/^# COMMANDS/,/^# OPTIONS/p' "$manual" |
      awk -v head="*$command* " 'index($0, head) == 1 { on = 1; print; next }
                                on && /^\*[a-z]+\* / { on = 0 } on')"
    [ -n "$entry" ] || fail "wdr(1) has no entry for $command"
    run "$command" --help
    for names in $(sed -n 's/^  \(-[-a-zA-Z,]*\).*/\1/p' out | grep -v -- '--help'); do
      for name in ${names//,/ }; do
        grep -qE -- "(^|[^-a-zA-Z])$name([^-a-zA-Z]|\$)" <<< "$section" ||
          fail "README's section of $command lacks $name"
        grep -qE -- "\\*$name([^-a-zA-Z]|\$)" <<< "$synopsis"$'\n'"$entry" ||
          fail "wdr(1) on $command lacks $name"
      done
    done
  done
}

inputs_cases() {
  # --- Inputs that are no compiled driver: refused at once, before anything is read, with a
  # message naming the file, and status 2; for every command and in every place.
  truncate -s 2G sparse
  largest=$((65535 + 202))
  head -c $((largest + 1)) /dev/zero | tr '\0' '\n' > newlines
  head -c "$largest" /dev/zero > largest
  for bad in folder fifo /dev/zero sparse newlines MISSING.WDR; do
    for args in "dump $bad" "dump --json $bad" "check $bad" "decompile $bad" "html $bad" \
                "diff $bad GOOD.WDR" "diff GOOD.WDR $bad"; do
      # shellcheck disable=SC2086
      run $args
      expect 2 "$args"
      [ ! -s out ] || fail "$args writes nothing to standard output"
      grep -q "^wdr: $bad: " err || fail "$args names the file: $(cat err)"
    done
  done
  run dump largest; expect 0 "a file of the largest size a driver can have is read"
  # A file that cannot be read does not stop check from going on, and decides the status.
  run check GOOD.WDR folder CUT.WDR
  expect 2 "check with a folder among the files"
  grep -q 'GOOD.WDR: sound' out && grep -q 'CUT.WDR: 2 problems' out || fail "check goes on"
  grep -q '^wdr: folder: is a directory' err || fail "check says what the folder is"
}

# --- The worst files: those that make the most output of every kind, and a table whose
# hundred records all start at one offset. What each command makes of them stays within 256
# bytes per byte of its files, plus 64 KiB, and no command needs more than 200 MB for them.
worst_readers_cases() {
  worst_files
  for file in worst/*.WDR; do
    size=$(wc -c < "$file")
    for args in "dump" "dump --json" "check" "html" "decompile" "decompile --literal"; do
      # shellcheck disable=SC2086
      limited "$args $file" $args "$file"
      within "$args $file" "$size"
    done
  done
}

worst_diff_cases() {
  worst_files
  for file in worst/*.WDR; do
    size=$(wc -c < "$file")
    for other in worst/1.WDR worst/2.WDR; do
      for json in "" "--json"; do
        # shellcheck disable=SC2086
        limited "diff $json $file $other" diff $json "$file" "$other"
        within "diff $json $file $other" $((size + $(wc -c < "$other")))
      done
    done
  done
}

layout_cases() {
  # Decompiled sources are in fmt's layout, and still compile to the very bytes: the examples,
  # with escapes and with --literal. (No source compiles to any of the worst files.)
  mkdir layout examples
  for source in "$examples"/*.wd; do cp "$source" examples/; done
  (cd examples && for source in *.wd; do "$wdc" -q "${source%.wd}"; done)
  for file in examples/*.WDR GOOD.WDR; do
    for how in --escapes --literal; do
      run decompile $how "$file" -o layout/PRN.WD; expect 0 "decompile $how $file"
      run fmt --check layout/PRN.WD; expect 0 "decompile $how $file, then fmt --check"
      (cd layout && "$wdc" -q prn) || fail "decompile $how $file does not compile"
      cmp -s layout/PRN.WDR "$file" || fail "decompile $how $file compiles to other bytes"
    done
  done
}

output_cases() {
  # --- Output that cannot be written: a message and status 2, and an earlier file kept.
  for args in "dump GOOD.WDR" "dump --json GOOD.WDR" "check GOOD.WDR" "decompile GOOD.WDR" \
              "html GOOD.WDR" "diff --json GOOD.WDR OTHER.WDR" "--help" "--version" \
              "dump --help"; do
    status=0
    # shellcheck disable=SC2086
    "$wdr" $args > /dev/full 2> err || status=$?
    expect 2 "$args to a full device"
    grep -q '^wdr: cannot write standard output' err || fail "$args to a full device: message"
  done
  for command in decompile html; do
    echo "earlier" > OUT
    status=0
    (ulimit -f 4; "$wdr" "$command" LASER.WDR -o OUT > out 2> err) || status=$?
    expect 2 "$command -o past the file size limit"
    grep -q '^wdr: cannot write OUT' err || fail "$command -o says what failed: $(cat err)"
    [ "$(cat OUT)" = "earlier" ] || fail "$command -o keeps the earlier file when it fails"
    run "$command" LASER.WDR -o no/such/folder/OUT; expect 2 "$command -o into a missing folder"
    run "$command" LASER.WDR -o folder; expect 2 "$command -o onto a folder"
  done
  run decompile GOOD.WDR -o fifo; expect 2 "decompile -o onto a FIFO"
  [ -p fifo ] || fail "-o never replaces what is not a regular file"
  run decompile GOOD.WDR -o /dev/null; expect 2 "decompile -o onto a device"
  echo "linked" > LINKED
  ln -s LINKED LINK
  run html GOOD.WDR -o LINK; expect 0 "html -o onto a link"
  [ ! -L LINK ] && [ "$(cat LINKED)" = linked ] || fail "-o replaces a link, never writes through"
  chmod 640 OUT
  run html GOOD.WDR -o OUT; expect 0 "html -o over an earlier file"
  [ "$(stat -c %a OUT)" = 640 ] || fail "-o keeps the permissions of the file it replaces"
  echo "earlier" > OUT
  run decompile CUT.WDR -o OUT; expect 1 "decompile -o of a cut file"
  [ "$(cat OUT)" = "earlier" ] || fail "a decompile that fails leaves the earlier file alone"
  ! ls -A | grep -q '^\.' || fail "a failed -o leaves its new file behind"
  ! ls -A folder | grep -q . || fail "a failed -o leaves its new file in the folder"
}

sources_cases() {
  # --- lint and fmt take sources: a compiled driver is refused with status 2, and the sources
  # named with it are still done.
  printf '! WDR05 in a comment\r\n' > MAGIC.WD
  for args in "lint GOOD.WDR PRN.WD" "fmt GOOD.WDR PRN.WD" "fmt --check GOOD.WDR PRN.WD"; do
    # shellcheck disable=SC2086
    run $args
    expect 2 "$args"
    grep -qx 'wdr: GOOD.WDR: is a compiled driver, not a source (wdr decompile writes its source)' err ||
      fail "$args: the refusal"
    ! grep -q 'GOOD.WDR:[0-9]' err || fail "$args: findings in the bytes of a compiled driver"
  done
  run fmt GOOD.WDR PRN.WD; grep -q '^TYPEFACE' out || fail "fmt formats the source named after a driver"
  run lint MAGIC.WD; expect 0 "a source that only mentions the magic"
}

usage_cases() {
  # --- Usage errors: status 2, a message on standard error, nothing on standard output.
  for args in "" "frobnicate GOOD.WDR" "--bogus" "dump" "dump --bogus GOOD.WDR" \
              "dump GOOD.WDR GOOD.WDR" "check" "check --json GOOD.WDR" "decompile" \
              "decompile GOOD.WDR -o" "decompile --literal --escapes GOOD.WDR" "diff GOOD.WDR" \
              "diff GOOD.WDR GOOD.WDR GOOD.WDR" "html" "html GOOD.WDR --json"; do
    # shellcheck disable=SC2086
    run $args
    expect 2 "usage error '$args'"
    [ ! -s out ] || fail "usage error '$args' writes to standard output"
    grep -q '^wdr: ' err || fail "usage error '$args' has a message"
  done

  run; grep -q '^wdr: a command is required: dump, check' err || fail "wdr alone names the commands"
  run frobnicate GOOD.WDR
  grep -q "^wdr: unknown command 'frobnicate'; the commands are dump, check" err ||
    fail "an unknown command is named as unknown"
  run diff GOOD.WDR; grep -q '^wdr: .*the second compiled driver (B), to compare GOOD.WDR with' err ||
    fail "diff names the missing second driver"
  run diff --json GOOD.WDR ""; expect 2 "diff of a file with an empty name"
  grep -q "^wdr: : " err || fail "an empty second name is a file that cannot be read"

  # Option values and names after -- are never options.
  run decompile GOOD.WDR -o -h; expect 0 "-h as the value of -o"
  [ -s ./-h ] || fail "-o -h writes the file -h"
  cp GOOD.WDR ./--json
  run check -- --json; expect 0 "check -- --json"
  grep -q '^--json: sound' out || fail "a file named --json after --"
  run dump -- -h; expect 0 "dump -- -h"
  grep -q '^-h: ' out || fail "a file named -h after --"
}

if [ "$group" = all ]; then
  for cases in $(compgen -A function | grep '_cases$'); do "$cases"; done
else
  declare -F "${group}_cases" > /dev/null || fail "no group $group"
  "${group}_cases"
fi
echo "all passed"
