" The driver-source language server, `wdr lsp`, as a linter of ALE (the Asynchronous Lint
" Engine): diagnostics as you type, and ALE's commands for the server's other features
" (:ALEGoToDefinition, :ALEFindReferences, :ALERename, :ALEHover, completion).
"
" Settings:
"   g:ale_wd_wdr_executable   the wdr program (default: wdr, from the PATH)
"   g:ale_wd_wdr_options      options put before "lsp" (default: none)

call ale#Set('wd_wdr_executable', 'wdr')
call ale#Set('wd_wdr_options', '')

" The project folder: the nearest folder above the file that holds .git (a folder, or a file
" in a worktree), or else the file's own folder.
function! ale_linters#wd#wdr#ProjectRoot(buffer) abort
  let l:git = ale#path#FindNearestDirectory(a:buffer, '.git')
  if !empty(l:git)
    return fnamemodify(l:git, ':h:h')
  endif
  let l:git = ale#path#FindNearestFile(a:buffer, '.git')
  if !empty(l:git)
    return fnamemodify(l:git, ':h')
  endif
  return fnamemodify(bufname(a:buffer), ':p:h')
endfunction

function! ale_linters#wd#wdr#Command(buffer) abort
  let l:options = ale#Var(a:buffer, 'wd_wdr_options')
  return '%e' . (empty(l:options) ? '' : ' ' . l:options) . ' lsp'
endfunction

call ale#linter#Define('wd', {
\   'name': 'wdr',
\   'lsp': 'stdio',
\   'executable': {b -> ale#Var(b, 'wd_wdr_executable')},
\   'command': function('ale_linters#wd#wdr#Command'),
\   'language': 'wd',
\   'project_root': function('ale_linters#wd#wdr#ProjectRoot'),
\})
