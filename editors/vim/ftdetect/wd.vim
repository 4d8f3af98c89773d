" Printer driver sources: *.wd and *.WD, read and written in code page 850.
autocmd BufNewFile,BufRead *.wd,*.WD setfiletype wd
" The compiler reads bytes of code page 850, so a source is decoded as such whatever
" 'fileencodings' holds, and a line may end in LF, CR LF or CR alone.
autocmd BufReadPre *.wd,*.WD let s:wd_saved = [&fileencodings, &fileformats]
      \ | set fileencodings=cp850 fileformats=unix,dos,mac
autocmd BufReadPost *.wd,*.WD if exists('s:wd_saved')
      \ | let [&fileencodings, &fileformats] = s:wd_saved | unlet s:wd_saved | endif
autocmd BufNewFile *.wd,*.WD setlocal fileencoding=cp850
