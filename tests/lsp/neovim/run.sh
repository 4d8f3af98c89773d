#!/usr/bin/env bash
# Runs the Neovim client test on a copy of the fixture: run.sh WDR FORMAT_FILE.
# Exits 77 (skipped) when Neovim is not installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
command -v nvim >/dev/null || { echo "nvim is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/faults.wd" "$work/faults.wd"
# Neovim writes its state under HOME and XDG folders: keep them in the scratch folder.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" \
  WDR="$1" FORMAT="$2" SOURCE="$work/faults.wd" \
  timeout 60 nvim --headless --clean -n -i NONE -c "luafile $here/client_test.lua" </dev/null
