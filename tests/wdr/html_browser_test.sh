#!/usr/bin/env bash
# wdr's page in a real browser: headless Chromium renders the page of each example driver; the
# screenshot must show something, the page must fit a window 1200 pixels wide, and the
# document it built must hold every model and typeface, and every width of every table as a
# bar of that table; its specimen lines set each character at its width.
set -euo pipefail
wdr="$1" wdc="$2" examples="$3"
browser="$(command -v chromium || command -v chromium-browser || true)"
if [ -z "$browser" ]; then
  echo "FAIL: no chromium to render the page with (bash .ci/setup installs it)" >&2
  exit 1
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*" >&2; exit 1; }

chrome() {  # chrome PAGE OPTION...: the browser with a profile of its own, quiet
  local page="$1"
  shift
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --user-data-dir="$dir/profile" --window-size=1280,2400 "$@" "file://$dir/$page" 2> /dev/null
}

printf '<!DOCTYPE html>\n<html><head><title>blank</title></head><body></body></html>\n' > blank.html
chrome blank.html --screenshot="$dir/blank.png" > /dev/null
[ -s blank.png ] || fail "no screenshot of a blank page"

for source in "$examples"/*.wd; do
  name="$(basename "$source" .wd)"
  driver="${name^^}.WDR"
  cp "$source" .
  "$wdc" -q "$name"
  "$wdr" html "$driver" -o "$name.html"
  "$wdr" dump "$driver" > "$name.dump"
  chrome "$name.html" --dump-dom > "$name.dom"
  chrome "$name.html" --screenshot="$dir/$name.png" > /dev/null

  # A page with tables and charts compresses far worse than an empty one.
  [ "$(stat -c %s "$name.png")" -gt $((4 * $(stat -c %s blank.png))) ] ||
    fail "$name: the screenshot is as good as blank"

  # In a window 1200 pixels wide the page scrolls down, never sideways: a copy of it measures
  # itself, the page's own width then written into the document.
  sed 's|</body>|<script>document.body.setAttribute("data-page-width", document.documentElement.scrollWidth)</script></body>|' \
    "$name.html" > "$name.measured.html"
  width="$(chrome "$name.measured.html" --window-size=1200,900 --dump-dom |
    sed -n 's/.*data-page-width="\([0-9]*\)".*/\1/p')"
  [ -n "$width" ] || fail "$name: the page was not measured"
  [ "$width" -le 1200 ] || fail "$name: the page is $width pixels wide in a 1200-pixel window"

  # One tag a line, so that the document reads as a list of elements.
  tr '<' '\n' < "$name.dom" > "$name.tags"

  models=$(grep -c '^    record [0-9]*: .*, model$' "$name.dump" || true)
  [ "$models" -gt 0 ] || fail "$name: the example has no model"
  [ "$(grep -c '^tr class="model">' "$name.tags")" -eq "$models" ] ||
    fail "$name: not one row for each of the $models models"
  sed -n 's/^    model [0-9]*: "\(.*\)" -> .*/\1/p' "$name.dump" > "$name.models"
  while IFS= read -r model; do
    grep -qxF "span class=\"name\">\"$model\"" "$name.tags" || fail "$name: model $model"
  done < "$name.models"

  sed -n 's/^    name: "\(.*\)"$/\1/p' "$name.dump" > "$name.typefaces"
  [ -s "$name.typefaces" ] || fail "$name: the example has no typeface"
  while IFS= read -r typeface; do
    grep -qF "Typeface \"$typeface\" " "$name.tags" || fail "$name: typeface $typeface"
  done < "$name.typefaces"

  # Every width of the listing (monospaced drivers have none), as "table code:width", against the bars under each table.
  awk '/^  record [0-9]+ \(.*\): / { table = ($NF == "table" && $(NF-1) == "width") ? $2 : "" }
       table != "" && /^      [0-9]+:/ { for (i = 1; i <= NF; i++) print table, $i }' \
    "$name.dump" | sort > "$name.widths"
  awk '/^h[1-4]/ { table = "" }
       /^h4 id="record-[0-9]+">Width table/ { split($0, a, "\""); table = substr(a[2], 8) }
       table != "" && /^rect / {
         split($0, a, "\""); print table, a[2] ":" a[4]
       }' "$name.tags" | sort > "$name.bars"
  diff "$name.widths" "$name.bars" > "$name.missing" ||
    fail "$name: the bars are not the widths: $(head -5 "$name.missing")"
  cat "$name.widths" >> all.widths

  # The specimen as Chromium sets it: every character of a line advances by the width its
  # table in the listing gives (or its font's fixed width), in pixels at the line's scale, a
  # character without a width by its mark; the page tells what it measured.
  {
    printf '<script>const tables = {};\n'
    awk '{ split($2, a, ":"); printf "(tables[%s] ||= {})[%s] = %s;\n", $1, a[1], a[2] }' "$name.widths"
    cat << 'EOF'
let lines = 0, bad = [], widths = new Set();
for (const svg of document.querySelectorAll("svg.specimen")) {
  const text = svg.querySelector("text");
  if (!text) continue;
  lines++;
  const scale = Number(svg.dataset.scale), table = svg.dataset.table;
  const chars = text.textContent;
  for (let i = 0; i + 1 < chars.length; i++) {
    const code = chars.charCodeAt(i);
    if (code >= 128) continue;
    const width = table ? (tables[table] || {})[code] || 0 : Number(svg.dataset.fixed);
    const advance = text.getStartPositionOfChar(i + 1).x - text.getStartPositionOfChar(i).x;
    const off = Math.min(Math.abs(advance - width * scale), Math.abs(advance - width * scale - 3));
    if (off > 0.2) bad.push(chars[i] + ":" + width + "=" + advance.toFixed(1));
    else widths.add(width);
  }
}
document.body.setAttribute("data-specimen", lines + " " + widths.size + " " + bad.slice(0, 5).join(","));
</script></body></html>
EOF
  } > "$name.specimen.js"
  { sed 's|</body></html>||' "$name.html"; cat "$name.specimen.js"; } > "$name.specimen.html"
  read -r lines distinct badly < <(chrome "$name.specimen.html" --window-size=1200,900 --dump-dom |
    sed -n 's/.*data-specimen="\([^"]*\)".*/\1/p') || true
  [ "${lines:-0}" -gt 0 ] || fail "$name: no specimen line"
  [ -z "${badly:-}" ] || fail "$name: specimen characters off their widths: $badly"
  [ "$distinct" -ge 2 ] || fail "$name: the specimen measured no two different widths"
done
[ -s all.widths ] || fail "no example has a width table to draw"
echo "all passed"
