" `wdr fmt` as a fixer of ALE: the buffer in the canonical layout of driver sources.
"   let g:ale_fixers = {'wd': ['wd#ale#Format']}
" The program is g:ale_wd_wdr_executable (default: wdr), as for the linter.
call ale#Set('wd_wdr_executable', 'wdr')

function! wd#ale#Format(buffer) abort
  let l:executable = ale#Var(a:buffer, 'wd_wdr_executable')
  " wdr fmt reads a file and writes the source, laid out, to standard output.
  return {'command': ale#Escape(l:executable) . ' fmt %t'}
endfunction
