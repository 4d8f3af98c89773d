#!/usr/bin/env bash
# Runs the Neovim code action test with the editor set-up of editors/: code_action.sh NVIM WDR.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
nvim="$1"
command -v "$nvim" >/dev/null || { echo "$nvim: Neovim is not installed (run .ci/setup)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Neovim writes its state under HOME and XDG folders: keep them in the scratch folder.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" \
  WDR="$2" SOURCE="$work/fixable.wd" \
  timeout 60 "$nvim" --headless -u NONE -i NONE -n \
  --cmd "set rtp^=$root/editors/vim,$root/editors/nvim" \
  -c "luafile $here/code_action_test.lua" </dev/null
