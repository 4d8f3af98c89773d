// Tokenises the fixtures with the TextMate grammar through vscode-textmate on vscode-oniguruma,
// the engine of the editors that read such grammars, and checks the scope at every marked
// position against the fixture's .expect file.
//
//   node textmate_test.js ROOT NODE_MODULES [PAINT_DIR]
// With PAINT_DIR, it also writes there what the grammar paints in every fixture and example.
'use strict';

const fs = require('fs');
const path = require('path');
const expectations = require('./expectations');

const [root, modules, paints] = process.argv.slice(2);
if (!root || !modules) {
  process.stderr.write('usage: node textmate_test.js ROOT NODE_MODULES\n');
  process.exit(2);
}
const load = (name) => require(path.join(modules, name));
const oniguruma = load('vscode-oniguruma');
const textmate = load('vscode-textmate');

const grammarPath = path.join(root, 'editors/textmate/wd.tmLanguage.json');
const kinds = JSON.parse(fs.readFileSync(path.join(__dirname, 'kinds.json'), 'utf8'));
const kindOfScope = new Map(Object.entries(kinds).map(([kind, names]) => [names.textmate, kind]));

// The scope that decides how a character looks: the innermost one, leaving out the scope of
// the whole file, the scopes of whole blocks and the punctuation that belongs to a string.
function kindAt(scopes) {
  for (let i = scopes.length - 1; i >= 0; i--) {
    const scope = scopes[i];
    if (scope === 'source.wd' || scope.startsWith('meta.') || scope.startsWith('punctuation.definition.')) {
      continue;
    }
    return kindOfScope.get(scope) || `unknown scope ${scope}`;
  }
  return 'plain';
}

// The characters of the bytes 0x80 to 0xFF in code page 850.
const CP850_HIGH = 'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´­±‗¾¶§÷¸°¨·¹³²■ ';
const decode850 = (bytes) =>
  Array.from(bytes, (b) => (b < 0x80 ? String.fromCharCode(b) : CP850_HIGH[b - 0x80])).join('');

function* patterns(node, where) {
  if (Array.isArray(node)) {
    for (let i = 0; i < node.length; i++) yield* patterns(node[i], `${where}[${i}]`);
  } else if (node && typeof node === 'object') {
    for (const [key, value] of Object.entries(node)) {
      if (['match', 'begin', 'end'].includes(key) && typeof value === 'string') {
        yield [`${where}.${key}`, key, value];
      } else {
        yield* patterns(value, `${where}.${key}`);
      }
    }
  }
}

async function main() {
  const wasm = fs.readFileSync(path.join(modules, 'vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) =>
      scopeName === 'source.wd'
        ? textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath)
        : null,
  });
  const grammar = await registry.loadGrammar('source.wd');

  let checked = 0;
  const failures = [];
  // Every pattern compiles in the engine, and no match rule matches the empty text, which
  // would keep a tokenizer from moving on.
  for (const [where, key, pattern] of patterns(JSON.parse(fs.readFileSync(grammarPath, 'utf8')), '')) {
    checked++;
    try {
      const scanner = new oniguruma.OnigScanner([pattern]);
      if (key === 'match' && scanner.findNextMatchSync(new oniguruma.OnigString(''), 0)) {
        failures.push(`${where}: ${pattern} matches the empty text`);
      }
    } catch (error) {
      failures.push(`${where}: ${pattern}: ${error.message || error}`);
    }
  }
  // Sources are code page 850, a character a byte; an editor ends a line at CR LF, LF or CR.
  const paint = (source) => {
    const lines = decode850(fs.readFileSync(source)).split(/\r\n|\r|\n/);
    if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
    let stack = textmate.INITIAL;
    const kindsByLine = lines.map((text) => {
      const result = grammar.tokenizeLine(text, stack);
      stack = result.ruleStack;
      const row = Array(text.length).fill('plain');
      for (const token of result.tokens) {
        for (let c = token.startIndex; c < Math.min(token.endIndex, text.length); c++) {
          row[c] = kindAt(token.scopes);
        }
      }
      return row;
    });
    return { lines, kindsByLine };
  };
  if (paints) {
    fs.mkdirSync(paints, { recursive: true });
    const sources = [path.join(__dirname, 'fixtures'), path.join(root, 'examples')].flatMap((dir) =>
      fs.readdirSync(dir).filter((name) => name.endsWith('.wd')).map((name) => path.join(dir, name)));
    for (const source of sources) {
      const file = path.join(paints, `${path.basename(source)}.json`);
      fs.writeFileSync(file, JSON.stringify(paint(source).kindsByLine));
    }
  }
  for (const fixture of expectations.load(root, path.join(__dirname, 'fixtures'))) {
    const { lines, kindsByLine } = paint(fixture.source);
    for (const mark of fixture.marks) {
      const row = kindsByLine[mark.line - 1] || [];
      for (let col = mark.from; col <= mark.to; col++) {
        checked++;
        const actual = row[col - 1] || 'plain';
        if (actual !== mark.kind) {
          const text = (lines[mark.line - 1] || '').trim();
          failures.push(`${fixture.name}:${mark.line}:${col}: expected ${mark.kind}, got ${actual}   | ${text}`);
        }
      }
    }
  }
  for (const failure of failures) process.stdout.write(`${failure}\n`);
  process.stdout.write(`${checked - failures.length} passed, ${failures.length} failed\n`);
  process.exit(failures.length === 0 && checked > 0 ? 0 : 1);
}

main().catch((error) => {
  process.stderr.write(`${error.stack || error}\n`);
  process.exit(1);
});
