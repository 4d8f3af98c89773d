#!/bin/sh
# Tries one editor set-up of editors/ against the stand-in server: the editor opens a source
# with an error in a fresh project, must start "wdr lsp" from the PATH and show the
# diagnostic, and the server's log must show the project's top folder and the language.
#   [WD_WDR=wdr [WD_SERVER=real]] run_client_test.sh neovim|vim-ale|emacs ROOT NODE PROGRAM [ALE_FOLDER]
# With WD_WDR, the set-ups that also run wdr's other commands (formatting) are tried on it;
# with WD_SERVER=real as well, they are tried on its language server instead of the stand-in.
set -u
kind=$1
root=$2
node=$3
program=$4
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v "$program" >/dev/null 2>&1; then
  echo "$program is not installed; run .ci/setup"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sources lie a folder below the top of their project, which .git marks.
mkdir -p "$work/project/.git" "$work/project/drivers" "$work/home" "$work/bin"
cp "$here/errors.wd" "$work/project/drivers/errors.wd"
: >"$work/project/drivers/second.wd"
# "wdr lsp" starts the stand-in server, or with WD_SERVER=real the server of the wdr that
# WD_WDR names; the other commands are those of that wdr, when there is one.
if [ "${WD_SERVER:-}" = real ]; then
  ln -s "$WD_WDR" "$work/bin/wdr"
else
  cat >"$work/bin/wdr" <<SCRIPT
#!/bin/sh
[ "\$1" = lsp ] && exec "$node" "$here/stand_in_server.js"
[ -n "${WD_WDR:-}" ] && exec "${WD_WDR:-}" "\$@"
echo "only wdr lsp stands in here" >&2
exit 2
SCRIPT
  chmod +x "$work/bin/wdr"
fi
PATH="$work/bin:$PATH"
HOME="$work/home"
WD_LSP_LOG="$work/server.log"
WD_FIXTURE="$work/project/drivers/errors.wd"
WD_RESULT="$work/result"
XDG_CONFIG_HOME="$work/home/.config"
XDG_DATA_HOME="$work/home/.local/share"
XDG_STATE_HOME="$work/home/.local/state"
export PATH HOME WD_LSP_LOG WD_FIXTURE WD_RESULT XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME

case $kind in
  neovim)
    "$program" --headless -u NONE -i NONE -n --cmd "set rtp^=$root/editors/vim,$root/editors/nvim" \
      -c "luafile $here/nvim_test.lua" </dev/null
    status=$? ;;
  vim-ale)
    if [ ! -f "${5:-/usr/share/vim-ale}/autoload/ale.vim" ]; then
      echo "ALE is not installed (no ${5:-/usr/share/vim-ale}/autoload/ale.vim); run .ci/setup"
      exit 1
    fi
    # ALE as Debian installs it: an optional package, which the vimrc loads with packadd!.
    mkdir -p "$work/home/.vim/pack/dist-bundle/opt"
    ln -s "${5:-/usr/share/vim-ale}" "$work/home/.vim/pack/dist-bundle/opt/ale"
    "$program" -Nu NONE -i NONE -es --cmd "set rtp^=$root/editors/vim packpath^=$work/home/.vim" \
      -S "$here/vim_ale_test.vim" </dev/null
    status=$?
    cat "$WD_RESULT" 2>/dev/null || { echo "vim wrote no result"; status=1; } ;;
  emacs)
    # The mode compiles without a warning.
    cp "$root/editors/emacs/wd-mode.el" "$work/wd-mode.el"
    if ! "$program" --batch -Q --eval '(setq byte-compile-error-on-warn t)' \
      -f batch-byte-compile "$work/wd-mode.el" 2>"$work/emacs.err"; then
      cat "$work/emacs.err"
      exit 1
    fi
    "$program" --batch -l "$here/emacs_test.el" "$root" "$WD_FIXTURE" </dev/null 2>"$work/emacs.err"
    status=$?
    [ $status -eq 0 ] || cat "$work/emacs.err" ;;
  *)
    echo "unknown set-up $kind"
    exit 2 ;;
esac
# Only the stand-in keeps a log of what it was sent.
if [ "${WD_SERVER:-}" != real ]; then
  "$node" "$here/check_server_log.js" "$WD_LSP_LOG" "$work/project" "$WD_FIXTURE" || status=1
fi
exit $status
