" Vim with ALE and editors/vim on its runtime path opens errors.wd; the linter of
" ale_linters/wd/wdr.vim must start `wdr lsp` (the stand-in server on the PATH) and show the
" server's diagnostic in the location list, and the fixer of autoload/wd/ale.vim must lay the
" buffer out as `wdr fmt` does. Quits with an error status when they do not.
"   vim -Nu NONE -i NONE -es --cmd 'set rtp^=ROOT/editors/vim' -S vim_ale_test.vim
let s:failures = []
function! s:Check(ok, text) abort
  if !a:ok
    call add(s:failures, a:text)
  endif
endfunction

function! s:Run() abort
  filetype on
  let g:ale_lint_on_enter = 1
  let g:ale_set_loclist = 1
  let g:ale_set_signs = 0
  let g:ale_echo_cursor = 0
  " What the vimrc holds: ALE is an optional package on Debian.
  packadd! ale
  runtime plugin/ale.vim
  execute 'edit' fnameescape($WD_FIXTURE)
  call s:Check(&filetype ==# 'wd', 'filetype is "' . &filetype . '"')
  " The source is code page 850: its byte 0x8E is the letter Ä, and it is written back as it was.
  call s:Check(&fileencoding ==# 'cp850', 'fileencoding is "' . &fileencoding . '"')
  call s:Check(getline(5) =~# 'IT' . nr2char(0xC4) . 'LIC_ON', 'line 5 reads "' . getline(5) . '"')
  let l:copy = tempname() . '.wd'
  execute 'silent write' fnameescape(l:copy)
  call s:Check(readfile(l:copy, 'b') ==# readfile($WD_FIXTURE, 'b'), 'the source written back differs from the one read')
  ALELint
  let l:waited = 0
  while empty(getloclist(0)) && l:waited < 10000
    sleep 20m
    let l:waited += 20
  endwhile
  let l:list = getloclist(0)
  call s:Check(len(l:list) == 1, len(l:list) . ' diagnostics, not 1')
  if !empty(l:list)
    let l:d = l:list[0]
    call s:Check(l:d.lnum == 4 && l:d.col == 5, printf('diagnostic at %d:%d, not 4:5', l:d.lnum, l:d.col))
    call s:Check(l:d.text =~# 'Illegal command NOPE', 'text "' . l:d.text . '"')
    call s:Check(l:d.type ==# 'E', 'type "' . l:d.type . '"')
  endif
  ALEStopAllLSPs

  " The fixer lays the buffer out as wdr fmt lays out the file.
  if $WD_WDR !=# ''
    let l:expected = map(systemlist(shellescape($WD_WDR) . ' fmt ' . shellescape($WD_FIXTURE)),
          \ 'iconv(v:val, "cp850", &encoding)')
    call s:Check(v:shell_error == 0 && l:expected !=# getline(1, '$'), 'wdr fmt gave no other layout')
    let g:ale_fixers = {'wd': ['wd#ale#Format']}
    ALEFix
    let l:waited = 0
    while getline(1, '$') !=# l:expected && l:waited < 10000
      sleep 20m
      let l:waited += 20
    endwhile
    call s:Check(getline(1, '$') ==# l:expected, 'the buffer after :ALEFix is not what wdr fmt writes')
  endif
  sleep 200m
endfunction

try
  call s:Run()
catch
  call s:Check(0, v:exception . ' at ' . v:throwpoint)
endtry
if empty(s:failures)
  call writefile(['vim set-up (ALE): diagnostics shown' . ($WD_WDR !=# '' ? ', buffer formatted' : '')], $WD_RESULT)
  qall!
endif
call writefile(map(s:failures, '"vim set-up (ALE): " . v:val'), $WD_RESULT)
cquit
