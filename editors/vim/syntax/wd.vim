" Vim syntax file for printer driver sources (.WD) as compiled by wdc.
" Install: copy syntax/wd.vim and ftdetect/wd.vim into ~/.vim (or a pack directory).
if exists("b:current_syntax")
  finish
endif

" Keywords and unquoted arguments are folded to upper case by the compiler.
syntax case ignore

" Keywords are words with underscores.
setlocal iskeyword=@,48-57,_

syntax keyword wdBlock contained COMMANDS END_COMMANDS TYPEFACE END_TYPEFACE FONT END_FONT TRANSLATES
syntax keyword wdBlock contained END_TRANSLATES WIDTHS END_WIDTHS MODEL END_MODEL
syntax keyword wdCommand contained RESET FORM_LENGTH PREAMBLE POSTAMBLE UNDERLINE_ON UNDERLINE_OFF
syntax keyword wdCommand contained BOLD_ON BOLD_OFF ITALIC_ON ITALIC_OFF SUPERSCRIPT_ON SUPERSCRIPT_OFF
syntax keyword wdCommand contained SUBSCRIPT_ON SUBSCRIPT_OFF NEW_PAGE CARRIAGE_RETURN MOVE_DOWN
syntax keyword wdCommand contained MOVE_RIGHT_PREFIX MOVE_RIGHT MOVE_RIGHT_SUFFIX LANDSCAPE
syntax keyword wdFlag contained FLAGS USE_DYL HP_PCL_COMPATIBLE LANDSCAPE_AVAILABLE MIN_X_IS_DOTS_PER_INCH
syntax keyword wdFlag contained PROPORTIONAL SCALED SERIF MULTIPLE_WIDTH_TABLES
syntax keyword wdField contained NAME TYPE TRANSLATE MIN_X MIN_Y SKIP_X SKIP_Y HEIGHT HEIGHT_MAX
syntax keyword wdField contained HEIGHT_DELTA WIDTH_SCALE WIDTH WIDTH_BOLD WIDTH_ITALIC WIDTH_BOLD_ITALIC
syntax keyword wdField contained COMMAND
" A keyword counts only as the first word of a line.
syntax match wdStatement "^\s*\a\k*" contains=wdBlock,wdCommand,wdFlag,wdField

" The name of a TYPEFACE, TRANSLATES or WIDTHS block.
syntax match wdBlockName /\%(^\s*\%(typeface\|translates\|widths\)\s\+\)\@<=[^ \t!"]\+/

syntax keyword wdClass COURIER PICA ELITE PRESTIGE LETTER_GOTHIC GOTHIC CUBIC LINEPRINTER
syntax keyword wdClass HELVETICA AVANT_GARDE SPARTAN METRO PRESENTATION APL OCR_A OCR_B
syntax keyword wdClass STANDARD_ROMAN EMPEROR MADELEINE ZAPF_HUMANIST CLASSIC OPTIONAL_SA
syntax keyword wdClass OPTIONAL_SB OPTIONAL_SC TIMES_ROMAN CENTURY PALATINO SOUVENIR
syntax keyword wdClass GARAMOND CALEDONIA BODONI UNIVERSITY SCRIPT SCRIPT_PS OPTIONAL_SCA
syntax keyword wdClass OPTIONAL_SCB COMMERCIAL_SCRIPT PARK_AVENUE CORONET OPTIONAL_SCC
syntax keyword wdClass GREEK KANA HEBREW OPTIONAL_A RUSSIAN OPTIONAL_B OPTIONAL_C OPTIONAL_D
syntax keyword wdClass NARRATOR EMPHASIS ZAPF_CHANCERY OPTIONAL_DA OLD_ENGLISH OPTIONAL_DB
syntax keyword wdClass OPTIONAL_DC COOPER_BLACK SYMBOL LINE_DRAW MATH_7 MATH_8 DINGBATS
syntax keyword wdClass EAN PC_LINE OPTIONAL_SYA

" Byte escapes such as <27>, in commands and in strings.
syntax match wdEscape "<[-+]\=\d\+[^>]*>"
syntax match wdBackslash "\\." contained
syntax region wdString start=+"+ skip=+\\.+ end=+"\|$+ contains=wdEscape,wdBackslash oneline
syntax match wdNumber "\<\d\x*\>"
" Pairs of WIDTHS and TRANSLATES blocks: byte:value.
syntax match wdPairByte "\%(^\|\s\)\zs[-+]\=\d\+\ze\s*:"
" A "!" starts a comment unless a double quote comes before it on the line.
syntax match wdComment /\%(^[^"!]*\)\@<=!.*$/ contains=@Spell

highlight default link wdBlock Statement
highlight default link wdCommand Function
highlight default link wdFlag Keyword
highlight default link wdField Keyword
highlight default link wdBlockName Identifier
highlight default link wdClass Constant
highlight default link wdEscape SpecialChar
highlight default link wdBackslash SpecialChar
highlight default link wdString String
highlight default link wdPairByte Number
highlight default link wdNumber Number
highlight default link wdComment Comment

let b:current_syntax = "wd"
