#!/usr/bin/env bash
# Renders each built manual page as a reader sees it (man -l, plain text) and fails on
# markup that leaked into the text or on an example that does not read as its source writes it.
# Usage: check_man_pages.sh SOURCE_DIR BUILT_DIR PAGE...
set -uo pipefail
source_dir=$1 built_dir=$2
shift 2
status=0
for page in "$@"; do
  text=$(MANWIDTH=200 MAN_KEEP_FORMATTING= man -l "$built_dir/$page" 2>&1 | col -b) || {
    echo "$page: man -l failed"
    status=1
    continue
  }
  # Underline or bold markers left as characters: a word starting or ending in `_` or `*`.
  # Names such as UNDERLINE_ON keep their `_` inside the word and pass.
  stray=$(grep -nE '(^|[^A-Za-z0-9_])_[A-Za-z]|[A-Za-z]_($|[^A-Za-z0-9_])|\*[A-Za-z]+\*|\\f[BIRP]|\+\+$' <<<"$text")
  if [ -n "$stray" ]; then
    echo "$page: markup shows in the text:"
    echo "$stray"
    status=1
  fi
  # Every line of an indented example under EXAMPLES, as written, with scdoc's escapes and
  # line breaks taken off: the text must hold it word for word.
  while IFS= read -r example; do
    if ! grep -qF -- "$example" <<<"$text"; then
      echo "$page: the example '$example' does not read as written; the page shows:"
      read -r first second _ <<<"$example"
      grep -F -- "$first $second" <<<"$text" | sed 's/^/    /'
      status=1
    fi
  done < <(awk '/^# /{inside = ($0 == "# EXAMPLES")} inside && /^\t/{sub(/^\t/, ""); print}
                inside && prev ~ /\+\+$/ && !/^\t/ && !/^$/ {print} {prev = $0}' \
             "$source_dir/$page.scd" | sed 's/++$//; s/\\\(.\)/\1/g')
done
exit $status
