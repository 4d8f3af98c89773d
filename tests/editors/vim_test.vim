" Opens every grammar fixture in Vim or Neovim with editors/vim on the runtime path and checks
" the syntax group at every position that the fixture's .expect file marks.
"
"   vim -Nu NONE -i NONE -es --cmd "let g:wd_root = 'ROOT' | let g:wd_out = 'FILE'" -S vim_test.vim
"   nvim --headless -u NONE -i NONE -n --cmd "..." -S vim_test.vim
" The results go to g:wd_out; the exit status is 0 when every mark holds.
set nocompatible
set encoding=utf-8
let s:here = expand('<sfile>:p:h')
let s:out = []
let s:failed = 0
let s:checked = 0

function! s:Fail(text) abort
  let s:failed += 1
  call add(s:out, a:text)
endfunction

let s:kinds = json_decode(join(readfile(s:here . '/kinds.json'), "\n"))
let s:kindOfGroup = {}
for [s:kind, s:names] in items(s:kinds)
  if s:names.vim !=# ''
    let s:kindOfGroup[s:names.vim] = s:kind
  endif
endfor

" The kind of a syntax group: the first group of the kinds table on its chain of links.
function! s:KindOf(group) abort
  let l:group = a:group
  let l:seen = 0
  while l:group !=# '' && l:seen < 20
    if has_key(s:kindOfGroup, l:group)
      return s:kindOfGroup[l:group]
    endif
    let l:listing = execute('highlight ' . l:group)
    " A group that is shown as plain text on purpose.
    if l:listing =~# '\<cleared\>'
      return 'plain'
    endif
    let l:group = matchstr(l:listing, 'links to \zs\S\+')
    let l:seen += 1
  endwhile
  return a:group ==# '' ? 'plain' : 'unknown group ' . a:group
endfunction

" The same format that expectations.js reads.
function! s:ReadExpect(file) abort
  let l:source = ''
  let l:marks = []
  for l:raw in readfile(a:file)
    let l:line = trim(substitute(l:raw, '#.*', '', ''))
    if l:line ==# ''
      continue
    endif
    let l:m = matchlist(l:line, '^@source\s\+\(\S\+\)$')
    if !empty(l:m)
      let l:source = g:wd_root . '/' . l:m[1]
      continue
    endif
    let l:m = matchlist(l:line, '^\(\d\+\):\(\d\+\)\%(-\(\d\+\)\)\=\s\+\([a-z]\+\)$')
    if empty(l:m)
      call s:Fail(a:file . ': not a mark: ' . l:raw)
      continue
    endif
    let l:to = l:m[3] ==# '' ? str2nr(l:m[2]) : str2nr(l:m[3])
    call add(l:marks, {'line': str2nr(l:m[1]), 'from': str2nr(l:m[2]), 'to': l:to, 'kind': l:m[4]})
  endfor
  if l:source ==# ''
    let l:source = fnamemodify(a:file, ':r') . '.wd'
  endif
  return {'source': l:source, 'marks': l:marks}
endfunction

" The kind of every character of line `lnum` of the current buffer.
function! s:LinePainting(lnum) abort
  let l:text = getline(a:lnum)
  let l:row = []
  for l:c in range(strchars(l:text))
    let l:group = synIDattr(synID(a:lnum, byteidx(l:text, l:c) + 1, 1), 'name')
    call add(l:row, s:KindOf(l:group))
  endfor
  return l:row
endfunction

" The kind of every character of every line of the current buffer, the lines in order.
function! s:Painting() abort
  return map(range(1, line('$')), {_, lnum -> s:LinePainting(lnum)})
endfunction

" Drawing that starts at any line paints it as a reading of the whole source from its start
" does, which the sync of the grammar stands in for: Vim asks it for the state at a line
" above the last one it read, when it keeps no state of the lines before. A sync command
" drops the states it keeps; the lines are taken from the last up, every fourth, as each is
" read again from its sync point.
function! s:CheckDrawingFromAnyLine() abort
  let l:sources = glob(s:here . '/fixtures/*.wd', 0, 1) + glob(g:wd_root . '/examples/*.wd', 0, 1)
  for l:source in l:sources
    execute 'silent edit!' fnameescape(l:source)
    syntax sync fromstart
    let l:whole = s:Painting()
    " Read again, with the grammar's own sync.
    execute 'silent edit!' fnameescape(l:source)
    for l:lnum in range(line('$'), 1, -4)
      syntax sync linebreaks=0
      let s:checked += 1
      let l:row = s:LinePainting(l:lnum)
      if l:row !=# l:whole[l:lnum - 1]
        call s:Fail(printf('%s:%d: drawn from this line, painted %s; read from the start, %s',
              \ fnamemodify(l:source, ':t'), l:lnum, join(uniq(copy(l:row)), ','),
              \ join(uniq(copy(l:whole[l:lnum - 1])), ',')))
      endif
    endfor
  endfor
endfunction

" Writes the painting of every fixture and example to g:wd_paints, for the comparison with
" the language server's tokens.
function! s:WritePaintings() abort
  if get(g:, 'wd_paints', '') ==# ''
    return
  endif
  call mkdir(g:wd_paints, 'p')
  let l:sources = glob(s:here . '/fixtures/*.wd', 0, 1) + glob(g:wd_root . '/examples/*.wd', 0, 1)
  for l:source in l:sources
    execute 'silent edit!' fnameescape(l:source)
    call writefile([json_encode(s:Painting())], g:wd_paints . '/' . fnamemodify(l:source, ':t') . '.json')
  endfor
endfunction

function! s:Run() abort
  let &runtimepath = g:wd_root . '/editors/vim,' . &runtimepath
  let l:iskeyword = &iskeyword
  filetype on
  syntax on
  for l:file in sort(glob(s:here . '/fixtures/*.expect', 0, 1))
    let l:fixture = s:ReadExpect(l:file)
    let l:name = fnamemodify(l:fixture.source, ':t')
    " Read as the set-up reads sources: code page 850, whatever the line ends.
    execute 'silent edit!' fnameescape(l:fixture.source)
    if &fileencoding !=# 'cp850'
      call s:Fail(l:name . ': read as "' . &fileencoding . '", not cp850')
    endif
    if &filetype !=# 'wd'
      call s:Fail(l:name . ': filetype is "' . &filetype . '", not wd')
      continue
    endif
    if &l:iskeyword !=# l:iskeyword
      call s:Fail(l:name . ": 'iskeyword' changed to " . &l:iskeyword)
    endif
    for l:mark in l:fixture.marks
      if !has_key(s:kinds, l:mark.kind)
        call s:Fail(l:name . ': unknown kind ' . l:mark.kind)
        continue
      endif
      for l:col in range(l:mark.from, l:mark.to)
        let s:checked += 1
        " Marks count the source's bytes, one a character in code page 850.
        let l:byte = byteidx(getline(l:mark.line), l:col - 1) + 1
        let l:group = synIDattr(synID(l:mark.line, l:byte, 1), 'name')
        let l:actual = s:KindOf(l:group)
        if l:actual !=# l:mark.kind
          call s:Fail(printf('%s:%d:%d: expected %s, got %s (%s)   | %s', l:name, l:mark.line,
                \ l:col, l:mark.kind, l:actual, l:group, trim(getline(l:mark.line))))
        endif
      endfor
    endfor
  endfor
  call s:WritePaintings()
  call s:CheckDrawingFromAnyLine()
  " Both spellings of the extension are driver sources.
  for l:extension in ['wd', 'WD']
    execute 'silent edit! ' . fnameescape(tempname() . '.' . l:extension)
    if &filetype !=# 'wd'
      call s:Fail('a file ending in .' . l:extension . ' gets the filetype "' . &filetype . '"')
    endif
  endfor
endfunction

try
  call s:Run()
catch
  call s:Fail('error: ' . v:exception . ' at ' . v:throwpoint)
endtry
call add(s:out, printf('%d passed, %d failed', s:checked - s:failed, s:failed))
call writefile(s:out, g:wd_out)
if s:failed > 0 || s:checked == 0
  cquit
endif
qall!
