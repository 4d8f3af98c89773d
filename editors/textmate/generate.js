#!/usr/bin/env node
// Writes wd.tmLanguage.json, the TextMate grammar of driver sources, from the tables below.
//
// A keyword statement is one line: the keyword, at most one argument, and a rest that the
// compiler ignores. Each statement is matched as a whole line, so that the comment rule (a
// "!" starts a comment only when no double quote comes before it) holds for the whole line.
// The lines of WIDTHS and TRANSLATES blocks are lists of pairs and are matched pair by pair.
//
//   node generate.js           rewrites the grammar
//   node generate.js --check   exits 1 when the committed grammar differs from the tables
'use strict';

const fs = require('fs');
const path = require('path');

// The compiler's blanks: tab, LF, VT, FF, CR, space and 0xFF, which is the no-break space
// U+00A0 when the source is read as code page 850.
const B = '[ \\t\\x{0B}\\x{0C}\\r\\x{A0}]';
const NB = '[^ \\t\\x{0B}\\x{0C}\\r\\x{A0}';  // opens a negated class; callers close it
// The rest of the line, taken whole: the one pattern that runs over the ends below.
const TO_LINE_END = '(?#whole)[^\\n\\x{1A}]*';
// A keyword ends at a blank, at a comment or at the end of the line.
const KW_END = `(?=${B}|!|$)`;

const CLASSES = [
  'COURIER', 'PICA', 'ELITE', 'PRESTIGE', 'LETTER_GOTHIC', 'GOTHIC', 'CUBIC', 'LINEPRINTER',
  'HELVETICA', 'AVANT_GARDE', 'SPARTAN', 'METRO', 'PRESENTATION', 'APL', 'OCR_A', 'OCR_B',
  'STANDARD_ROMAN', 'EMPEROR', 'MADELEINE', 'ZAPF_HUMANIST', 'CLASSIC', 'OPTIONAL_SA',
  'OPTIONAL_SB', 'OPTIONAL_SC', 'TIMES_ROMAN', 'CENTURY', 'PALATINO', 'SOUVENIR', 'GARAMOND',
  'CALEDONIA', 'BODONI', 'UNIVERSITY', 'SCRIPT', 'SCRIPT_PS', 'OPTIONAL_SCA', 'OPTIONAL_SCB',
  'COMMERCIAL_SCRIPT', 'PARK_AVENUE', 'CORONET', 'OPTIONAL_SCC', 'GREEK', 'KANA', 'HEBREW',
  'OPTIONAL_A', 'RUSSIAN', 'OPTIONAL_B', 'OPTIONAL_C', 'OPTIONAL_D', 'NARRATOR', 'EMPHASIS',
  'ZAPF_CHANCERY', 'OPTIONAL_DA', 'OLD_ENGLISH', 'OPTIONAL_DB', 'OPTIONAL_DC', 'COOPER_BLACK',
  'SYMBOL', 'LINE_DRAW', 'MATH_7', 'MATH_8', 'DINGBATS', 'EAN', 'PC_LINE', 'OPTIONAL_SYA',
];

const SCOPE = {
  block: 'keyword.control.block.wd',
  command: 'support.function.command.wd',
  flag: 'keyword.other.flag.wd',
  field: 'keyword.other.field.wd',
  name: 'entity.name.type.wd',
  klass: 'support.constant.typeface-class.wd',
  string: 'string.quoted.double.wd',
  word: 'string.unquoted.wd',
  escape: 'constant.character.escape.byte.wd',
  backslash: 'constant.character.escape.backslash.wd',
  number: 'constant.numeric.wd',
  code: 'constant.numeric.byte.wd',
  separator: 'punctuation.separator.wd',
  comment: 'comment.line.exclamation.wd',
  ignored: 'comment.other.ignored.wd',
  invalid: 'invalid.illegal.wd',
};

// Longest first, so that an alternation never stops at a prefix of a longer keyword.
const alt = (words) => [...words].sort((a, b) => b.length - a.length || (a < b ? -1 : 1)).join('|');

// A byte value from 0 to 255, with leading zeros and a plus sign allowed; minus zero is 0.
const BYTE = '(?:-0+|\\+?0*(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9]))(?![0-9])';

// The compiler folds keywords and class names to capitals, the accented letters of code page
// 850 to plain ones (É to E, ƒ to F): each letter of a word stands for all that fold to it.
const FOLDS = {
  A: 'âäàÄáªãÃ', C: 'Çç', E: 'éêëèÉÊËÈ', F: 'ƒ', I: 'ïîìíÍÎÏ', N: 'ñÑ', O: 'ôöòÖóºÓÔÒõÕ',
  U: 'üûùÜúÚÛÙ', Y: 'ÿýÝ',
};
const hex = (c) => `\\x{${c.codePointAt(0).toString(16).toUpperCase()}}`;
const fold = (word) =>
  word.replace(/[A-Za-z]/g, (c) => {
    const up = c.toUpperCase();
    return `[${up}${up.toLowerCase()}${[...(FOLDS[up] || '')].map(hex).join('')}]`;
  });
// An unsigned number above 65535, decimal or hexadecimal.
const OVER16_DEC = '0*(?:[1-9][0-9]{5,}|[7-9][0-9]{4}|6[6-9][0-9]{3}|65[6-9][0-9]{2}|655[4-9][0-9]|6553[6-9])(?![0-9])';
const OVER16_HEX = '0*[1-9A-Fa-f][0-9A-Fa-f]{4,}';

// Byte escapes: "<" up to the first ">" of the text. The compiler reports a "<" with no ">"
// after it in the same text and then drops the whole text, so that is shown as invalid.
const wordEscapes = [
  { name: SCOPE.escape, match: '<[^>]*>' },
  { name: SCOPE.invalid, match: '<[^>]*$' },
];
// Inside a quoted argument a backslash takes the next character as it is. What is left is
// then decoded, so "\<27>" is the byte 27 and "\>" may close an escape.
const quotedEscapes = [
  { name: SCOPE.backslash, match: '\\\\(?=[<>])' },
  { name: SCOPE.backslash, match: '\\\\[^<>]' },
  { name: SCOPE.escape, match: '<(?:\\\\.|[^\\\\">])*\\\\?>' },
  { name: SCOPE.invalid, match: '<(?:\\\\.|[^\\\\">])*"?$' },
];
const quotedBackslashes = [{ name: SCOPE.backslash, match: '\\\\.' }];

// What the argument of each kind of statement is, as captures of the whole-line match.
// q: a quoted argument (with its double quotes); w: an unquoted word.
const numberParts = (over) => [
  { name: SCOPE.invalid, match: `(?<=${B})${over}.*` },
  { name: SCOPE.number, match: `(?<=${B})[0-9]+` },
  { name: SCOPE.ignored, match: '(?<=[0-9])[^0-9].*' },
  { name: SCOPE.invalid, match: `(?<=${B})[^0-9].*` },
];
const hexParts = [
  { name: SCOPE.invalid, match: `(?<=${B})${OVER16_HEX}.*` },
  { name: SCOPE.number, match: `(?<=${B})[0-9A-Fa-f]+` },
  { name: SCOPE.ignored, match: '(?<=[0-9A-Fa-f])[^0-9A-Fa-f].*' },
  { name: SCOPE.invalid, match: `(?<=${B})[^0-9A-Fa-f].*` },
];
// A quoted number is read like an unquoted one, from the character after the double quote;
// the double quotes of a number are no part of it, those of a rejected one are.
const quotedNumber = (digit, over) => ({
  patterns: [
    {
      match: `("${over}[^"]*"?)|"(${digit}+)([^"]*)"?|("[^"]*"?)`,
      captures: { 1: { name: SCOPE.invalid }, 2: { name: SCOPE.number }, 3: { name: SCOPE.ignored }, 4: { name: SCOPE.invalid } },
    },
  ],
});
// A quoted name is what lies between its double quotes.
const quotedName = (patterns) => ({
  patterns: [{ match: '"((?:\\\\.|[^"\\\\])*)"?', captures: { 1: { name: SCOPE.name, patterns } } }],
});
const ARGS = {
  none: { q: { name: SCOPE.ignored }, w: { name: SCOPE.ignored } },
  command: { q: { name: SCOPE.string, patterns: quotedEscapes }, w: { name: SCOPE.word, patterns: wordEscapes } },
  text: { q: { name: SCOPE.string, patterns: quotedBackslashes }, w: { name: SCOPE.word } },
  name: { q: quotedName([]), w: { name: SCOPE.name } },
  names: {
    q: quotedName([{ name: SCOPE.separator, match: ',' }]),
    w: { patterns: [{ name: SCOPE.separator, match: ',' }, { name: SCOPE.name, match: '[^,]+' }] },
  },
  decimal: { q: quotedNumber('[0-9]', OVER16_DEC), w: { patterns: numberParts(OVER16_DEC) } },
  hex: { q: quotedNumber('[0-9A-Fa-f]', OVER16_HEX), w: { patterns: hexParts } },
  width: {
    q: quotedName([]),
    w: {
      patterns: [
        { name: SCOPE.number, match: `(?<=${B})[0-9]+` },
        { name: SCOPE.ignored, match: '(?<=[0-9])[^0-9].*' },
        { name: SCOPE.name, match: `(?<=${B})[^0-9].*` },
      ],
    },
  },
  klass: {
    // Unquoted, the class is folded to capitals; quoted, it must be written in capitals.
    q: {
      patterns: [
        { name: SCOPE.klass, match: `(?<=${B})"(?:${alt(CLASSES)})"$` },
        { name: SCOPE.invalid, match: `(?<=${B})".*` },
      ],
    },
    w: {
      patterns: [
        { name: SCOPE.klass, match: `(?<=${B})(?:${alt(CLASSES).split('|').map(fold).join('|')})$` },
        { name: SCOPE.invalid, match: `(?<=${B}).+` },
      ],
    },
  },
};

// A whole statement line: blanks, the keyword, and the argument of the given kind.
// Groups: 1 keyword; 2 quoted argument, 3 its rest; 4 word holding a double quote, 5 its rest;
// 6 plain word, 7 its rest, 8 comment after it; 9 comment right after the keyword.
function statement(keywordPattern, keywordScope, argKind) {
  const arg = ARGS[argKind];
  const match =
    `^${B}*(${keywordPattern})${KW_END}${B}*` +
    '(?:' +
    `("(?:\\\\.|[^"\\\\])*(?:"|\\\\?$))(.*)` +
    `|(${NB}!"]*"${NB}]*)(.*)` +
    `|(${NB}!"]+)([^!"]*(?:".*)?)(!${TO_LINE_END})?` +
    `|(!${TO_LINE_END})` +
    ')?';
  return {
    match,
    captures: {
      1: { name: keywordScope },
      2: arg.q,
      3: { name: SCOPE.ignored },
      4: arg.w,
      5: { name: SCOPE.ignored },
      6: arg.w,
      7: { name: SCOPE.ignored },
      8: { name: SCOPE.comment },
      9: { name: SCOPE.comment },
    },
  };
}

const keywords = (words, scope, argKind) =>
  statement(`(?:${alt(words).split('|').map(fold).join('|')})`, scope, argKind);

// A line whose first word the block does not know: the compiler reports it. A first word
// that holds a double quote keeps the whole line, so nothing after it is a comment.
const illegalLine = [
  { match: `^${B}*(${NB}!"]*"${NB}]*)(.*)`, captures: { 1: { name: SCOPE.invalid }, 2: { name: SCOPE.ignored } } },
  statement(`${NB}!"]+`, SCOPE.invalid, 'none'),
];

// A comment runs to the end of the line, past the cut and a zero byte.
const comment = { name: SCOPE.comment, match: `!${TO_LINE_END}` };

// A block from its opening line to its closing line. The opening line's argument is the
// block name for TYPEFACE, WIDTHS and TRANSLATES and is ignored otherwise.
function block(open, close, argKind, patterns) {
  const begin = keywords([open], SCOPE.block, argKind);
  const end = keywords([close], SCOPE.block, 'none');
  return {
    name: `meta.block.${open.toLowerCase()}.wd`,
    begin: begin.match,
    beginCaptures: begin.captures,
    end: end.match,
    endCaptures: end.captures,
    patterns,
  };
}

// Pairs: an item up to the next colon, read as a byte value, a colon, and a value. Only a
// double quote right after the colon starts a translation string; any other value is the
// next word. The pair patterns leave "!" alone, which the comment rule may claim; on a line
// where a double quote comes before the first "!", a "!" left over is part of a bad pair.
function pair(withStrings, bangIsText = false) {
  const value =
    (withStrings ? '("[^"]*(?:"|$))|' : '') +
    `${B}*(?:(${BYTE})(${NB}!]*)|(${NB}!]+))`;
  return {
    match: bangIsText
      ? `(?:(${BYTE})([^:]*)|(${NB}:][^:]*))?(:)(?:${value})?`
      : `(?:(${BYTE})([^:!]*)|(${NB}:!][^:!]*))?(:)(?:${value})?`,
    captures: withStrings
      ? {
          1: { name: SCOPE.code }, 2: { name: SCOPE.ignored }, 3: { name: SCOPE.invalid },
          4: { name: SCOPE.separator },
          5: {
            name: SCOPE.string,
            patterns: [
              { name: SCOPE.escape, match: '<[^>"]*>' },
              { name: SCOPE.invalid, match: '<[^>"]*(?="$|$)' },
            ],
          },
          6: { name: SCOPE.number }, 7: { name: SCOPE.ignored }, 8: { name: SCOPE.invalid },
        }
      : {
          1: { name: SCOPE.code }, 2: { name: SCOPE.ignored }, 3: { name: SCOPE.invalid },
          4: { name: SCOPE.separator },
          5: { name: SCOPE.number }, 6: { name: SCOPE.ignored }, 7: { name: SCOPE.invalid },
        },
  };
}

function pairLines(withStrings) {
  const pairs = pair(withStrings);
  return [
    {
      // A double quote before the first "!": no comment on this line.
      begin: '^(?=[^"!]*")',
      end: '$',
      patterns: [pair(withStrings, true), { name: SCOPE.invalid, match: `${NB}:][^:]*$` }],
    },
    comment,
    pairs,
    // Text without a colon after it: the compiler reports a missing delimiter.
    { name: SCOPE.invalid, match: `${NB}:!][^:!]*(?=!|$)` },
  ];
}

const modelPatterns = [
  keywords(['TYPEFACE'], SCOPE.field, 'names'),
  keywords(['FLAGS'], SCOPE.flag, 'hex'),
  keywords(['LANDSCAPE_AVAILABLE', 'MIN_X_IS_DOTS_PER_INCH'], SCOPE.flag, 'none'),
  keywords(['NAME'], SCOPE.field, 'text'),
  keywords(['MIN_X', 'MIN_Y', 'SKIP_X', 'SKIP_Y'], SCOPE.field, 'decimal'),
  comment,
  ...illegalLine,
];

const fontPatterns = [
  keywords(['FONT'], SCOPE.block, 'none'),
  keywords(['HEIGHT', 'HEIGHT_MAX', 'HEIGHT_DELTA', 'WIDTH_SCALE'], SCOPE.field, 'decimal'),
  keywords(['WIDTH', 'WIDTH_BOLD', 'WIDTH_ITALIC', 'WIDTH_BOLD_ITALIC'], SCOPE.field, 'width'),
  keywords(['COMMAND'], SCOPE.field, 'command'),
  comment,
  ...illegalLine,
];

const typefacePatterns = [
  // A FONT line opens a run of font entries that only END_FONT closes.
  block('FONT', 'END_FONT', 'none', fontPatterns),
  keywords(['FLAGS'], SCOPE.flag, 'hex'),
  keywords(['PROPORTIONAL', 'SCALED', 'SERIF', 'MULTIPLE_WIDTH_TABLES'], SCOPE.flag, 'none'),
  keywords(['NAME'], SCOPE.field, 'text'),
  keywords(['TYPE'], SCOPE.field, 'klass'),
  keywords(['TRANSLATE'], SCOPE.field, 'name'),
  comment,
  ...illegalLine,
];

const commandPatterns = [
  keywords(['FLAGS'], SCOPE.flag, 'hex'),
  keywords(['USE_DYL', 'HP_PCL_COMPATIBLE'], SCOPE.flag, 'none'),
  keywords(
    [
      'RESET', 'FORM_LENGTH', 'PREAMBLE', 'POSTAMBLE', 'UNDERLINE_ON', 'UNDERLINE_OFF', 'BOLD_ON',
      'BOLD_OFF', 'ITALIC_ON', 'ITALIC_OFF', 'SUPERSCRIPT_ON', 'SUPERSCRIPT_OFF', 'SUBSCRIPT_ON',
      'SUBSCRIPT_OFF', 'NEW_PAGE', 'CARRIAGE_RETURN', 'MOVE_DOWN', 'MOVE_RIGHT_PREFIX', 'MOVE_RIGHT',
      'MOVE_RIGHT_SUFFIX', 'LANDSCAPE',
    ],
    SCOPE.command,
    'command',
  ),
  comment,
  ...illegalLine,
];

function grammar() {
  return {
    name: 'WD printer driver source',
    scopeName: 'source.wd',
    fileTypes: ['wd', 'WD'],
    patterns: [
      { include: '#commands' },
      { include: '#typeface' },
      { include: '#translates' },
      { include: '#widths' },
      { include: '#model' },
      comment,
      ...illegalLine,
    ],
    repository: {
      commands: block('COMMANDS', 'END_COMMANDS', 'none', commandPatterns),
      typeface: block('TYPEFACE', 'END_TYPEFACE', 'name', typefacePatterns),
      translates: block('TRANSLATES', 'END_TRANSLATES', 'name', pairLines(true)),
      widths: block('WIDTHS', 'END_WIDTHS', 'name', pairLines(false)),
      model: block('MODEL', 'END_MODEL', 'none', modelPatterns),
    },
  };
}

// Where the compiler's line ends inside the editor's line. It reads at most 256 characters
// (a tab is one), and a Ctrl-Z ends a line unless it is the line's first character: what
// follows it is the next line. The text of a line ends at a zero byte. Each pattern is
// rewritten so that nothing it matches runs over these places: every character it takes must
// lie before the cut and be no Ctrl-Z or zero byte, "^" is also the start of the line after a
// Ctrl-Z, and "$" is any of these ends.
const CUT = '(?<=^[^\\x{1A}\\n]{256}|\\x{1A}[^\\x{1A}\\n]{256})';
const NOT_CUT = '(?<!^[^\\x{1A}\\n]{256}|\\x{1A}[^\\x{1A}\\n]{256})';
const LINE_START = '(?:^|(?<=[^\\n]\\x{1A}))';
const LINE_END = `(?:$|${CUT}|(?=\\x{00})|(?<!^)(?=\\x{1A}))`;

// The length of the character class that opens at `i`.
function classEnd(pattern, i) {
  let j = i + 1;
  if (pattern[j] === '^') j++;
  if (pattern[j] === ']') j++;
  for (; j < pattern.length && pattern[j] !== ']'; j++) {
    if (pattern[j] === '\\') j++;
  }
  return j + 1;
}

// The end of the group that opens at `i`.
function groupEnd(pattern, i) {
  let depth = 0;
  for (let j = i; j < pattern.length; j++) {
    if (pattern[j] === '\\') j++;
    else if (pattern[j] === '[') j = classEnd(pattern, j) - 1;
    else if (pattern[j] === '(') depth++;
    else if (pattern[j] === ')' && --depth === 0) return j + 1;
  }
  throw new Error(`unbalanced group in ${pattern}`);
}

function keepToLine(pattern) {
  let out = '';
  for (let i = 0; i < pattern.length; ) {
    const c = pattern[i];
    if (pattern.startsWith('(?<=', i) || pattern.startsWith('(?<!', i)) {
      // What a lookbehind looks at is already taken.
      const end = groupEnd(pattern, i);
      out += pattern.slice(i, end);
      i = end;
    } else if (pattern.startsWith('(?#whole)', i)) {
      const end = classEnd(pattern, i + 9) + 1;
      out += pattern.slice(i + 9, end);
      i = end;
    } else if (c === '(') {
      const head = /^\((?:\?[:=!])?/.exec(pattern.slice(i))[0];
      out += head;
      i += head.length;
    } else if (c === ')' || c === '|' || c === '*' || c === '+' || c === '?') {
      out += c;
      i++;
    } else if (c === '{' && /^\{\d*,?\d*\}/.test(pattern.slice(i))) {
      const q = /^\{\d*,?\d*\}/.exec(pattern.slice(i))[0];
      out += q;
      i += q.length;
    } else if (c === '^') {
      out += LINE_START;
      i++;
    } else if (c === '$') {
      out += LINE_END;
      i++;
    } else {
      // A character: a class, ".", an escape or a literal.
      let end = i + 1;
      let atom;
      if (c === '[') {
        end = classEnd(pattern, i);
        atom = pattern.slice(i, end);
        if (atom.startsWith('[^')) atom = `[^\\n\\x{00}\\x{1A}${atom.slice(2)}`;
      } else if (c === '.') {
        atom = '[^\\n\\x{00}\\x{1A}]';
      } else if (c === '\\') {
        const m = /^\\(?:x\{[0-9A-Fa-f]+\}|.)/.exec(pattern.slice(i));
        end = i + m[0].length;
        atom = m[0];
      } else {
        atom = c;
      }
      // A Ctrl-Z that starts a line is an ordinary character.
      const ctrlZ = atom.startsWith('[^') ? '|^\\x{1A}' : '';
      out += `(?:${NOT_CUT}${atom}${ctrlZ})`;
      i = end;
    }
  }
  return out;
}

// What follows the end of the compiler's line: past the cut, the rest up to a line end or a
// Ctrl-Z; after a zero byte, the same.
const lineRests = [
  { name: SCOPE.ignored, match: `${CUT}[^\\n\\x{1A}]+` },
  { name: SCOPE.ignored, match: '\\x{00}[^\\n\\x{1A}]*' },
];

function rewrite(node) {
  if (Array.isArray(node)) return node.map(rewrite);
  if (node === null || typeof node !== 'object') return node;
  const out = {};
  for (const [key, value] of Object.entries(node)) {
    if (['match', 'begin', 'end'].includes(key)) out[key] = keepToLine(value);
    else if (key === 'patterns' && node.begin !== undefined) out[key] = [...lineRests, ...rewrite(value)];
    else out[key] = rewrite(value);
  }
  return out;
}

function finished() {
  const g = rewrite(grammar());
  g.patterns = [...lineRests, ...g.patterns];
  return g;
}

function main() {
  const target = path.join(__dirname, 'wd.tmLanguage.json');
  const text = JSON.stringify(finished(), null, 2) + '\n';
  if (process.argv.includes('--check')) {
    const current = fs.existsSync(target) ? fs.readFileSync(target, 'utf8') : '';
    if (current !== text) {
      process.stderr.write(`${target} is not what generate.js writes; run: node ${__filename}\n`);
      process.exit(1);
    }
    return;
  }
  const temporary = `${target}.tmp`;
  fs.writeFileSync(temporary, text);
  fs.renameSync(temporary, target);
}

module.exports = { grammar: finished };
if (require.main === module) main();
