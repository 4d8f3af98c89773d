" `wdr fmt` as a fixer of ALE: the buffer in the canonical layout of driver sources.
"   let g:ale_fixers = {'wd': ['wd#ale#Format']}
" The program is g:ale_wd_wdr_executable (default: wdr), as for the linter.
call ale#Set('wd_wdr_executable', 'wdr')

function! wd#ale#Format(buffer) abort
  let l:executable = ale#Var(a:buffer, 'wd_wdr_executable')
  " wdr fmt reads a file and writes the source, laid out, to standard output.
  let l:format = ale#Escape(l:executable) . ' fmt %t'
  let l:file = getbufvar(a:buffer, '&fileencoding')
  if l:file ==# '' || l:file ==# &encoding
    return {'command': l:format}
  endif
  " ALE writes the temporary file in Vim's encoding; wdr fmt lays out the bytes of the
  " source's own (code page 850), whose letters are one byte each.
  let l:vim = ale#Escape(&encoding)
  let l:file = ale#Escape(l:file)
  return {'command': 'iconv -f ' . l:vim . ' -t ' . l:file . ' %t > %t.in && mv %t.in %t && '
        \ . l:format . ' | iconv -f ' . l:file . ' -t ' . l:vim}
endfunction
