" Vim syntax file for printer driver sources (.WD) as compiled by wdc.
" Install: copy syntax/wd.vim and ftdetect/wd.vim into ~/.vim (or a pack directory).
"
" Every line is a keyword, at most one argument and a rest that the compiler ignores, except
" in WIDTHS and TRANSLATES blocks, whose lines are lists of pairs. Keywords are known by block:
" each block is a region, and its lines are matched from their first word on. Keywords are
" matched by pattern, not as Vim keywords, so the buffer's 'iskeyword' stays as it is.
if exists("b:current_syntax")
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

" Where the compiler's lines start: at the start of the editor's line, and after a Ctrl-Z that
" is not the first character of a line, which ends the line before it. No pattern runs over
" a Ctrl-Z.
let s:sol = '\%#=1\%(^\|\%([^\x1a]\%x1a\)\@4<=\)'
" The same, as the first part of a look behind.
let s:solBehind = '\%(^\|[^\x1a]\%x1a\)'

" The compiler's blanks: tab, VT, FF, CR, space and 0xFF, the no-break space of code page
" 850 (U+00A0 when the file is read as cp850).
let s:b = '[ \t\x0b\x0c\r\u00a0]'
let s:nb = '[^\x1a \t\x0b\x0c\r\u00a0'
" Blanks that 'skipwhite' does not skip (it skips spaces and tabs only): the items that
" follow a keyword or a colon begin with them. In an error they stay plain.
let s:lead = '[ \t\x0b\x0c\r\u00a0]*'
" The compiler reads 256 characters of a line, a tab or a code page 850 letter one each: the
" place right after the last of them.
let s:cut = '\%(^.\{256}\)\@<='
" The places at or before the cut.
let s:within = '\%(^.\{,256}\)\@<='
" A keyword ends at a blank, at a comment or at the end of the line, the cut among them; it
" lies before the cut.
let s:end = s:within . '\%(' . s:b . '\|!\|$\|\%x1a\@=\|' . s:cut . '\)\@='
" A byte value from 0 to 255, with leading zeros and a plus sign allowed; minus zero is 0.
let s:byte = '\%(-0\+\|+\=0*\%(25[0-5]\|2[0-4]\d\|1\d\d\|[1-9]\=\d\)\)\d\@!'

" The compiler folds keywords and class names to capitals, the accented letters of code page
" 850 to plain ones (É to E, ƒ to F): each letter of a word stands for all that fold to it.
let s:folds = {'A': '\u00e2\u00e4\u00e0\u00c4\u00e1\u00aa\u00e3\u00c3', 'C': '\u00c7\u00e7',
      \ 'E': '\u00e9\u00ea\u00eb\u00e8\u00c9\u00ca\u00cb\u00c8', 'F': '\u0192',
      \ 'I': '\u00ef\u00ee\u00ec\u00ed\u00cd\u00ce\u00cf', 'N': '\u00f1\u00d1',
      \ 'O': '\u00f4\u00f6\u00f2\u00d6\u00f3\u00ba\u00d3\u00d4\u00d2\u00f5\u00d5',
      \ 'U': '\u00fc\u00fb\u00f9\u00dc\u00fa\u00da\u00db\u00d9', 'Y': '\u00ff\u00fd\u00dd'}
function! s:FoldLetter(letter) abort
  let l:up = toupper(a:letter)
  return '[' . l:up . tolower(a:letter) . get(s:folds, l:up, '') . ']'
endfunction
" An alternation of the words, each as the compiler folds it.
function! s:Fold(words) abort
  return '\%(' . join(map(copy(a:words), {_, w -> substitute(w, '\a', '\=s:FoldLetter(submatch(0))', 'g')}), '\|') . '\)'
endfunction

function! s:Keywords(group, words, next) abort
  let l:pattern = '/' . s:sol . s:b . '*\zs' . s:Fold(a:words) . s:end . '/'
  execute 'syntax match' a:group l:pattern 'contained nextgroup=' . a:next 'skipwhite'
endfunction

" A "!" starts a comment unless a double quote comes before it on the line.
execute 'syntax match wdComment /\%(' . s:solBehind . '[^\x1a\x00"!]*\)\@<=' . s:within . '![^\x1a]*/ contains=@Spell'

" What the compiler ignores after an argument. A double quote before the first "!" keeps the
" whole line, so after one everything is ignored text.
execute 'syntax match wdRest /' . s:lead . '[^\x1a \t\x0b\x0c\r\u00a0!"][^\x1a!"]*\%("[^\x1a]*\)\=/ contained'
execute 'syntax match wdRest /' . s:lead . '"[^\x1a]*/ contained'
syntax match wdRestAll /[^\x1a]\+/ contained
syntax cluster wdRest contains=wdRest
let s:rest = '@wdRest'

" Arguments. Each kind has an unquoted word, a word that holds a double quote (after which the
" whole line is kept, so nothing is a comment), and a quoted argument, in which a backslash
" takes the next character as it is.
let s:word = '/' . s:lead . '[^\x1a \t\x0b\x0c\r\u00a0!"]\+/'
" Blanks inside an erroneous argument: only the ones before it, which stay plain.
syntax match wdErrorLead /[ \t\x0b\x0c\r\u00a0]\+/ contained
let s:wordq = '/' . s:lead . '[^\x1a \t\x0b\x0c\r\u00a0!"]*"[^\x1a \t\x0b\x0c\r\u00a0]*/'
let s:quoted = 'start=/' . s:lead . '"/ skip=/\\./ end=/"\|$\|\%x1a\@=/ oneline'
" In a command, a "<" without its ">" runs to the closing quote, which ends the string with it.
let s:quotedCommand = 'start=/' . s:lead . '"/ skip=/\\.\|<\%(\\.\|[^\x1a\\">]\)*"/ end=/"\|$\|\%x1a\@=\|\%(<\%(\\.\|[^\x1a\\">]\)*"\)\@<=/ oneline'

" Command strings: byte escapes are decoded after the splitter has dropped the backslashes,
" so "\<27>" is the byte 27. A "<" without a ">" after it in the same text is an error.
" An escape ends before the cut; one that the cut ends lacks its ">".
execute 'syntax match wdWordEscape /<[^\x1a> \t\x0b\x0c\r\u00a0]*>' . s:within . '/ contained'
execute 'syntax match wdWordBadEscape /<[^\x1a> \t\x0b\x0c\r\u00a0]*\%([ \t\x0b\x0c\r\u00a0]\|$\|\%x1a\@=\|' . s:cut . '\)\@=/ contained'
execute 'syntax match wdQuotedBadEscape /<\%(\\.\|[^\x1a\\">]\)*\%("\|$\|\%x1a\@=\|' . s:cut . '\)/ contained'
execute 'syntax match wdQuotedEscape /<\%(\\.\|[^\x1a\\">]\)*\\\=>' . s:within . '/ contained'
syntax match wdBackslash /\\[^\x1a<>]/ contained
syntax match wdBackslash /\\\ze[<>]/ contained
syntax cluster wdWordEscapes contains=wdWordEscape,wdWordBadEscape
syntax cluster wdQuotedEscapes contains=wdBackslash,wdQuotedEscape,wdQuotedBadEscape
execute 'syntax match wdCommandWord' s:word 'contained contains=@wdWordEscapes nextgroup=@wdRest skipwhite'
execute 'syntax match wdCommandWord' s:wordq 'contained contains=@wdWordEscapes nextgroup=wdRestAll skipwhite'
execute 'syntax region wdCommandString' s:quotedCommand 'contained contains=@wdQuotedEscapes nextgroup=wdRestAll skipwhite'
let s:command = 'wdCommandWord,wdCommandString'

" Display and model names: text, never decoded.
syntax match wdTextBackslash /\\./ contained
execute 'syntax match wdTextWord' s:word 'contained nextgroup=@wdRest skipwhite'
execute 'syntax match wdTextWord' s:wordq 'contained nextgroup=wdRestAll skipwhite'
execute 'syntax region wdTextString' s:quoted 'contained contains=wdTextBackslash nextgroup=wdRestAll skipwhite'
let s:text = 'wdTextWord,wdTextString'

" Block names, where a block is named or referred to.
execute 'syntax match wdNameWord' s:word 'contained nextgroup=@wdRest skipwhite'
execute 'syntax match wdNameWord' s:wordq 'contained nextgroup=wdRestAll skipwhite'
" The double quotes of a name are no part of it.
execute 'syntax region wdNameString matchgroup=wdPlainQuote' s:quoted 'contained nextgroup=wdRestAll skipwhite'
let s:name = 'wdNameWord,wdNameString'

" A MODEL's TYPEFACE list: block names separated by commas, blanks being part of the names.
syntax match wdListComma /,/ contained
execute 'syntax match wdNameList' s:word 'contained contains=wdListComma nextgroup=@wdRest skipwhite'
execute 'syntax region wdNameListString matchgroup=wdPlainQuote' s:quoted 'contained contains=wdListComma nextgroup=wdRestAll skipwhite'
let s:names = 'wdNameList,wdNameListString'

" Numbers: read up to the first character that is no digit; the rest of the word is ignored.
" A word that does not begin with a digit, or a number above 65535, is an error.
syntax match wdArgNumber /\%([^\x1a \t\x0b\x0c\r\u00a0:]\)\@<!+\=\d\+/ contained
syntax match wdArgHex /\%([^\x1a \t\x0b\x0c\r\u00a0]\)\@<!\x\+/ contained
execute 'syntax match wdBadArg' s:word 'contained contains=wdErrorLead nextgroup=@wdRest skipwhite'
" A quoted number is read like an unquoted one, from the character after the double quote.
execute 'syntax region wdDecimalString matchgroup=wdPlainQuote' s:quoted 'contained contains=wdQuotedNotDecimal,wdQuotedDecimal,wdQuotedDecimalRest,wdQuotedBadDecimal nextgroup=wdRestAll skipwhite'
execute 'syntax region wdHexString matchgroup=wdPlainQuote' s:quoted 'contained contains=wdQuotedNotHex,wdQuotedHex,wdQuotedHexRest,wdQuotedBadHex nextgroup=wdRestAll skipwhite'
" A quoted number that the compiler rejects is an error with its double quotes.
execute 'syntax match wdBadQuotedNumber /' . s:lead . '"\%(0*\%([1-9]\d\{5,}\|[7-9]\d\{4}\|6[6-9]\d\{3}\|65[6-9]\d\d\|655[4-9]\d\|6553[6-9]\)\d\@!\|[^\x1a0-9"]\)[^\x1a"]*"\=/ contained contains=wdErrorLead nextgroup=wdRestAll skipwhite'
execute 'syntax match wdBadQuotedHex /' . s:lead . '"\%(0*[1-9a-fA-F]\x\{4,}\|[^\x1a0-9a-fA-F"]\)[^\x1a"]*"\=/ contained contains=wdErrorLead nextgroup=wdRestAll skipwhite'
syntax match wdQuotedNotDecimal /\%("\)\@<=[^\x1a"]\+/ contained
syntax match wdQuotedDecimal /\%("\)\@<=\d\+/ contained
syntax match wdQuotedDecimalRest /\%(\d\)\@<=[^\x1a0-9"]\+/ contained
syntax match wdQuotedBadDecimal /\%("\)\@<=0*\%([1-9]\d\{5,}\|[7-9]\d\{4}\|6[6-9]\d\{3}\|65[6-9]\d\d\|655[4-9]\d\|6553[6-9]\)\d\@![^\x1a"]*/ contained
syntax match wdQuotedNotHex /\%("\)\@<=[^\x1a"]\+/ contained
syntax match wdQuotedHex /\%("\)\@<=\x\+/ contained
syntax match wdQuotedHexRest /\%(\x\)\@<=[^\x1a0-9a-fA-F"]\+/ contained
syntax match wdQuotedBadHex /\%("\)\@<=0*[1-9a-fA-F]\x\{4,}[^\x1a"]*/ contained
execute 'syntax match wdDecimalArg /' . s:lead . '\d[^\x1a \t\x0b\x0c\r\u00a0!"]*/ contained contains=wdArgNumber nextgroup=@wdRest skipwhite'
execute 'syntax match wdBadArg /' . s:lead . '0*\%([1-9]\d\{5,}\|[7-9]\d\{4}\|6[6-9]\d\{3}\|65[6-9]\d\d\|655[4-9]\d\|6553[6-9]\)\d\@![^\x1a \t\x0b\x0c\r\u00a0!"]*/ contained contains=wdErrorLead nextgroup=@wdRest skipwhite'
execute 'syntax match wdHexArg /' . s:lead . '\x[^\x1a \t\x0b\x0c\r\u00a0!"]*/ contained contains=wdArgHex nextgroup=@wdRest skipwhite'
execute 'syntax match wdBadHexArg /' . s:lead . '0*[1-9a-fA-F]\x\{4,}[^\x1a \t\x0b\x0c\r\u00a0!"]*/ contained contains=wdErrorLead nextgroup=@wdRest skipwhite'
let s:decimal = 'wdBadArg,wdDecimalArg,wdDecimalString,wdBadQuotedNumber'
let s:hex = 'wdBadArg,wdHexArg,wdBadHexArg,wdHexString,wdBadQuotedHex'
" A FONT width: a number for a monospaced typeface, a WIDTHS block name for a proportional one.
let s:width = 'wdNameWord,wdNameString,wdDecimalArg'

" Typeface classes: folded when unquoted, so any case; quoted, only in capitals.
let s:classes = 'COURIER PICA ELITE PRESTIGE LETTER_GOTHIC GOTHIC CUBIC LINEPRINTER HELVETICA '
      \ . 'AVANT_GARDE SPARTAN METRO PRESENTATION APL OCR_A OCR_B STANDARD_ROMAN EMPEROR '
      \ . 'MADELEINE ZAPF_HUMANIST CLASSIC OPTIONAL_SA OPTIONAL_SB OPTIONAL_SC TIMES_ROMAN '
      \ . 'CENTURY PALATINO SOUVENIR GARAMOND CALEDONIA BODONI UNIVERSITY SCRIPT SCRIPT_PS '
      \ . 'OPTIONAL_SCA OPTIONAL_SCB COMMERCIAL_SCRIPT PARK_AVENUE CORONET OPTIONAL_SCC GREEK '
      \ . 'KANA HEBREW OPTIONAL_A RUSSIAN OPTIONAL_B OPTIONAL_C OPTIONAL_D NARRATOR EMPHASIS '
      \ . 'ZAPF_CHANCERY OPTIONAL_DA OLD_ENGLISH OPTIONAL_DB OPTIONAL_DC COOPER_BLACK SYMBOL '
      \ . 'LINE_DRAW MATH_7 MATH_8 DINGBATS EAN PC_LINE OPTIONAL_SYA'
let s:classAlt = '\%(' . join(split(s:classes), '\|') . '\)'
let s:classFolded = s:Fold(split(s:classes))
execute 'syntax match wdBadClass' s:word 'contained contains=wdErrorLead nextgroup=@wdRest skipwhite'
execute 'syntax match wdBadClass /' . s:lead . '"[^\x1a]*/ contained contains=wdErrorLead'
execute 'syntax match wdClassWord /' . s:lead . s:classFolded . '\%(' . s:b . '\|!\|$\|\%x1a\@=\)\@=/ contained nextgroup=@wdRest skipwhite'
execute 'syntax match wdClassWord /\C' . s:lead . '"' . s:classAlt . '"/ contained nextgroup=wdRestAll skipwhite'
let s:class = 'wdBadClass,wdClassWord'

" A line whose first word the block does not know: the compiler reports it. A first word that
" holds a double quote keeps the whole line. Defined before the keywords, which take
" precedence where both match.
execute 'syntax match wdBadKeyword /' . s:sol . s:b . '*\zs[^\x1a \t\x0b\x0c\r\u00a0!"]\+/ contained nextgroup=@wdRest skipwhite'
execute 'syntax match wdBadKeyword /' . s:sol . s:b . '*\zs[^\x1a \t\x0b\x0c\r\u00a0!"]*"[^\x1a \t\x0b\x0c\r\u00a0]*/ contained nextgroup=wdRestAll skipwhite'
syntax match wdBadKeyword /^\%x1a[^\x1a \t\x0b\x0c\r\u00a0!"]*/ contained nextgroup=@wdRest skipwhite

" COMMANDS
call s:Keywords('wdCommand', ['reset', 'form_length', 'preamble', 'postamble', 'underline_on',
      \ 'underline_off', 'bold_on', 'bold_off', 'italic_on', 'italic_off', 'superscript_on',
      \ 'superscript_off', 'subscript_on', 'subscript_off', 'new_page', 'carriage_return',
      \ 'move_down', 'move_right_prefix', 'move_right', 'move_right_suffix', 'landscape'], s:command)
call s:Keywords('wdFlag', ['use_dyl', 'hp_pcl_compatible'], s:rest)
call s:Keywords('wdFlagsKeyword', ['flags'], s:hex)
syntax cluster wdCommandsLines contains=wdComment,wdHeadRest,wdBadKeyword,wdCommand,wdFlag,wdFlagsKeyword

" MODEL
call s:Keywords('wdModelTypeface', ['typeface'], s:names)
call s:Keywords('wdModelFlag', ['landscape_available', 'min_x_is_dots_per_inch'], s:rest)
call s:Keywords('wdNameKeyword', ['name'], s:text)
call s:Keywords('wdNumberField', ['min_x', 'min_y', 'skip_x', 'skip_y'], s:decimal)
syntax cluster wdModelLines contains=wdComment,wdHeadRest,wdBadKeyword,wdModelTypeface,wdModelFlag,wdNameKeyword,wdNumberField,wdFlagsKeyword

" TYPEFACE, and the runs of FONT blocks in it, which only END_FONT closes.
call s:Keywords('wdTypefaceFlag', ['proportional', 'scaled', 'serif', 'multiple_width_tables'], s:rest)
call s:Keywords('wdTypeKeyword', ['type'], s:class)
call s:Keywords('wdTranslateKeyword', ['translate'], s:name)
call s:Keywords('wdFontNumberField', ['height', 'height_max', 'height_delta', 'width_scale'], s:decimal)
call s:Keywords('wdWidthField', ['width', 'width_bold', 'width_italic', 'width_bold_italic'], s:width)
call s:Keywords('wdCommandField', ['command'], s:command)
call s:Keywords('wdFontKeyword', ['font'], s:rest)
syntax cluster wdFontLines contains=wdComment,wdHeadRest,wdBadKeyword,wdFontNumberField,wdWidthField,wdCommandField,wdFontKeyword
execute 'syntax region wdFontRun matchgroup=wdBlock start=/' . s:sol . s:b . '*\zs' . s:Fold(['font']) . s:end . '/ end=/' . s:sol . s:b . '*\zs' . s:Fold(['end_font']) . s:end . '/ contained contains=@wdFontLines'
syntax cluster wdTypefaceLines contains=wdComment,wdHeadRest,wdDefName,wdBadKeyword,wdFlagsKeyword,wdTypefaceFlag,wdNameKeyword,wdTypeKeyword,wdTranslateKeyword,wdFontRun

" WIDTHS and TRANSLATES: pairs of an item up to the next colon, read as a byte value, and a
" value. Only a double quote right after the colon starts a translation string (no backslash
" escapes in it); any other value is the next word. Text without a colon after it is an error.
for s:kind in ['Widths', 'Translates']
  let s:colon = 'wd' . s:kind . 'Colon'
  execute 'syntax match wd' . s:kind . 'BadItem /[^\x1a \t\x0b\x0c\r\u00a0:!][^\x1a:!]*\ze:/ contained nextgroup=' . s:colon
  execute 'syntax match wd' . s:kind . 'Code /' . s:byte . '\ze[^\x1a:!]*:/ contained nextgroup=wd' . s:kind . 'CodeRest,' . s:colon
  " On a line where a double quote comes before the first "!", a "!" is an ordinary character.
  execute 'syntax match wd' . s:kind . 'BangItem /\%(' . s:solBehind . '[^\x1a"!]*"[^\x1a]*\)\@<=[^\x1a \t\x0b\x0c\r\u00a0:]*![^\x1a:]*\ze:/ contained nextgroup=' . s:colon
  execute 'syntax match wd' . s:kind . 'CodeRest /[^\x1a:!]\+\ze:/ contained nextgroup=' . s:colon
  let s:values = 'wdPairBadValue,wdPairValue' . (s:kind ==# 'Translates' ? ',wdTranslation' : '')
  execute 'syntax match' s:colon '/:/ contained nextgroup=' . s:values 'skipwhite'
  execute 'syntax cluster wd' . s:kind . 'Lines contains=wdComment,wdDefName,wdPairBadRest,wdPairBang,wd' . s:kind . 'BadItem,wd' . s:kind . 'BangItem,wd' . s:kind . 'Code,' . s:colon
endfor
execute 'syntax match wdPairBadValue /' . s:lead . '[^\x1a \t\x0b\x0c\r\u00a0!]\+/ contained contains=wdErrorLead'
execute 'syntax match wdPairValue /' . s:lead . s:byte . '[^\x1a \t\x0b\x0c\r\u00a0!]*/ contained contains=wdArgNumber'
syntax region wdTranslation start=/\%(:\)\@<="/ end=/"\|$\|\%x1a\@=/ oneline contained contains=wdTranslationEscape,wdTranslationBadEscape
execute 'syntax match wdTranslationEscape /<[^\x1a>"]*>' . s:within . '/ contained'
execute 'syntax match wdTranslationBadEscape /<[^\x1a>"]*\%("\|$\|\%x1a\@=\|' . s:cut . '\)\@=/ contained'
syntax match wdPairBadRest /[^\x1a \t\x0b\x0c\r\u00a0:!][^\x1a:!]*\%(!\|$\|\%x1a\@=\)\@=/ contained
" A "!" that is no comment, on a line where a double quote came first.
execute 'syntax match wdPairBang /\%(' . s:solBehind . '[^\x1a"!]*"[^\x1a]*\)\@<=![^\x1a:]*\%($\|\%x1a\@=\)/ contained'

" The rest of an opening or closing line: the block name, or an ignored argument.
execute 'syntax match wdHeadRest /\%(' . s:solBehind . s:b . '*' . s:Fold(['commands', 'model', 'font', 'end_commands', 'end_model', 'end_font', 'end_typeface', 'end_translates', 'end_widths']) . s:b . '\+\)\@<=\%([^\x1a \t\x0b\x0c\r\u00a0!"][^\x1a!"]*\%("[^\x1a]*\)\=\|"[^\x1a]*\)/ contained'
execute 'syntax match wdDefName /\%(' . s:solBehind . s:b . '*' . s:Fold(['typeface', 'translates', 'widths']) . s:b . '\+\)\@<=[^\x1a \t\x0b\x0c\r\u00a0!"]\+/ contained nextgroup=@wdRest skipwhite'
execute 'syntax region wdDefName matchgroup=wdPlainQuote start=/\%(' . s:solBehind . s:b . '*' . s:Fold(['typeface', 'translates', 'widths']) . s:b . '\+\)\@<="/ skip=/\\./ end=/"\|$\|\%x1a\@=/ oneline contained nextgroup=wdRestAll skipwhite'

" The blocks. Blocks do not nest; a block without its closing line runs to the end.
function! s:Block(open, close, lines) abort
  execute 'syntax region wd' . a:open . 'Block matchgroup=wdBlock'
        \ 'start=/' . s:sol . s:b . '*\zs' . s:Fold([a:open]) . s:end . '/'
        \ 'end=/' . s:sol . s:b . '*\zs' . s:Fold([a:close]) . s:end . '/'
        \ 'contains=' . a:lines 'fold'
endfunction
" Top-level lines other than opening lines are errors.
execute 'syntax match wdTopBadKeyword /' . s:sol . s:b . '*\zs[^\x1a \t\x0b\x0c\r\u00a0!"]\+/ nextgroup=@wdRest skipwhite'
execute 'syntax match wdTopBadKeyword /' . s:sol . s:b . '*\zs[^\x1a \t\x0b\x0c\r\u00a0!"]*"[^\x1a \t\x0b\x0c\r\u00a0]*/ nextgroup=wdRestAll skipwhite'
" A Ctrl-Z that starts a line is a character of its first word.
syntax match wdTopBadKeyword /^\%x1a[^\x1a \t\x0b\x0c\r\u00a0!"]*/ nextgroup=@wdRest skipwhite
call s:Block('commands', 'end_commands', '@wdCommandsLines')
call s:Block('typeface', 'end_typeface', '@wdTypefaceLines')
call s:Block('translates', 'end_translates', '@wdTranslatesLines')
call s:Block('widths', 'end_widths', '@wdWidthsLines')
call s:Block('model', 'end_model', '@wdModelLines')
" The rest of a closing line, after its block has ended.
execute 'syntax match wdHeadRest /\%(' . s:solBehind . s:b . '*' . s:Fold(['end_commands', 'end_model', 'end_typeface', 'end_translates', 'end_widths']) . s:b . '\+\)\@<=\%([^\x1a \t\x0b\x0c\r\u00a0!"][^\x1a!"]*\%("[^\x1a]*\)\=\|"[^\x1a]*\)/'

" The compiler reads 256 characters of a line (a tab is one) and drops the rest, and the text
" of a line ends at a zero byte. These go inside every other item, so that nothing reads on.
execute 'syntax match wdCut /' . s:cut . '[^\x1a]\+/ containedin=ALLBUT,wdComment'
syntax match wdAfterZero /\%x00[^\x1a]*/ containedin=ALLBUT,wdComment

" Lines are matched from the nearest closing line of a block above the place where drawing
" starts, where no block is open, and not from the start of the source each time the view
" jumps. A line the editor starts is one the compiler starts, and a closing word at its start
" closes the block it stands in (in a source the compiler takes). An opening word would not
" do: TYPEFACE also starts a line of a MODEL block. Lines above every closing line are read
" from the start.
execute 'syntax sync match wdSyncClosed grouphere NONE /^' . s:b . '*' . s:Fold(['end_commands', 'end_model', 'end_typeface', 'end_translates', 'end_widths']) . s:end . '/'
syntax sync maxlines=100000

highlight default link wdBlock Statement
highlight default link wdCommand Function
highlight default link wdFlag Keyword
highlight default link wdFlagsKeyword wdFlag
highlight default link wdModelFlag wdFlag
highlight default link wdTypefaceFlag wdFlag
highlight default link wdField Keyword
highlight default link wdModelTypeface wdField
highlight default link wdNameKeyword wdField
highlight default link wdNumberField wdField
highlight default link wdTypeKeyword wdField
highlight default link wdTranslateKeyword wdField
highlight default link wdFontNumberField wdField
highlight default link wdWidthField wdField
highlight default link wdCommandField wdField
highlight default link wdFontKeyword wdBlock
highlight default link wdBlockName Identifier
highlight default link wdDefName wdBlockName
highlight default link wdNameWord wdBlockName
highlight default link wdNameString wdBlockName
highlight default link wdNameList wdBlockName
highlight default link wdNameListString wdBlockName
highlight default link wdClass Constant
highlight default link wdClassWord wdClass
highlight default link wdString String
highlight default link wdCommandString wdString
highlight default link wdTextString wdString
highlight default link wdDecimalString wdString
highlight default link wdHexString wdString
highlight default wdPlainQuote NONE
highlight default link wdBadQuotedNumber wdError
highlight default link wdBadQuotedHex wdError
highlight default link wdQuotedDecimal wdNumber
highlight default link wdQuotedHex wdNumber
highlight default link wdQuotedDecimalRest wdIgnored
highlight default link wdQuotedHexRest wdIgnored
highlight default link wdQuotedNotDecimal wdError
highlight default link wdQuotedNotHex wdError
highlight default link wdQuotedBadDecimal wdError
highlight default link wdQuotedBadHex wdError
highlight default link wdTranslation wdString
highlight default link wdWord String
highlight default link wdCommandWord wdWord
highlight default link wdTextWord wdWord
highlight default link wdEscape SpecialChar
highlight default link wdWordEscape wdEscape
highlight default link wdQuotedEscape wdEscape
highlight default link wdTranslationEscape wdEscape
highlight default link wdBackslash SpecialChar
highlight default link wdTextBackslash wdBackslash
highlight default link wdNumber Number
highlight default link wdArgNumber wdNumber
highlight default link wdArgHex wdNumber
highlight default link wdPairByte Number
highlight default link wdWidthsCode wdPairByte
highlight default link wdTranslatesCode wdPairByte
highlight default link wdSeparator Delimiter
highlight default link wdListComma wdSeparator
highlight default link wdWidthsColon wdSeparator
highlight default link wdTranslatesColon wdSeparator
highlight default link wdComment Comment
highlight default link wdIgnored Comment
highlight default link wdRest wdIgnored
highlight default link wdRestAll wdIgnored
highlight default link wdHeadRest wdIgnored
highlight default link wdCut wdIgnored
highlight default link wdAfterZero wdIgnored
highlight default link wdDecimalArg wdIgnored
highlight default link wdHexArg wdIgnored
highlight default link wdPairValue wdIgnored
highlight default link wdWidthsCodeRest wdIgnored
highlight default link wdTranslatesCodeRest wdIgnored
highlight default link wdError Error
highlight default wdErrorLead NONE
highlight default link wdBadKeyword wdError
highlight default link wdTopBadKeyword wdError
highlight default link wdBadArg wdError
highlight default link wdBadHexArg wdError
highlight default link wdBadClass wdError
highlight default link wdWordBadEscape wdError
highlight default link wdQuotedBadEscape wdError
highlight default link wdTranslationBadEscape wdError
highlight default link wdWidthsBadItem wdError
highlight default link wdTranslatesBadItem wdError
highlight default link wdWidthsBangItem wdError
highlight default link wdTranslatesBangItem wdError
highlight default link wdPairBadValue wdError
highlight default link wdPairBadRest wdError
highlight default link wdPairBang wdError

let b:current_syntax = "wd"
let &cpo = s:cpo_save
unlet s:cpo_save
