#!/bin/sh
# Runs vim_test.vim in Vim or Neovim (the program given) and prints its results.
#   run_vim_test.sh EDITOR ROOT [PAINT_DIR]
# With PAINT_DIR, the test also writes there what the grammar paints in every source.
set -u
editor=$1
root=$2
paints=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp)
settings="let g:wd_root = '$root' | let g:wd_out = '$out' | let g:wd_paints = '$paints'"
case $(basename "$editor") in
  nvim*) "$editor" --headless -u NONE -i NONE -n --cmd "$settings" -S "$here/vim_test.vim" </dev/null ;;
  *) "$editor" -Nu NONE -i NONE -es --cmd "$settings" -S "$here/vim_test.vim" </dev/null ;;
esac
status=$?
if [ -s "$out" ]; then
  cat "$out"
else
  echo "$editor wrote no results (exit status $status)"
  status=1
fi
rm -f "$out"
exit $status
