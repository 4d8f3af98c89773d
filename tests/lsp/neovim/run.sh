#!/usr/bin/env bash
# Runs the Neovim client test on a copy of the fixture: run.sh NVIM WDR FORMAT_FILE.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
nvim="$1"
shift
command -v "$nvim" >/dev/null || { echo "$nvim: Neovim is not installed (run .ci/setup)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/faults.wd" "$work/faults.wd"
# Neovim writes its state under HOME and XDG folders: keep them in the scratch folder.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" \
  WDR="$1" FORMAT="$2" SOURCE="$work/faults.wd" \
  timeout 60 "$nvim" --headless --clean -n -i NONE -c "luafile $here/client_test.lua" </dev/null
