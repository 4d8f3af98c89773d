" Printer driver sources: *.wd and *.WD.
autocmd BufNewFile,BufRead *.wd,*.WD setfiletype wd
