// Reads the .expect files of the grammar fixtures.
//
// An .expect file marks positions of its source and the kind of token expected there, one
// mark a line: "LINE:COL KIND" or "LINE:FROM-TO KIND", with 1-based byte columns. "#" starts a
// remark. The source is the .wd file of the same name beside it, or the file that a line
// "@source PATH" names, relative to the project root. kinds.json gives each kind its Vim
// group and its TextMate scope.
'use strict';

const fs = require('fs');
const path = require('path');

function parse(text, file) {
  let source = null;
  const marks = [];
  text.split('\n').forEach((raw, index) => {
    const line = raw.replace(/#.*/, '').trim();
    if (line === '') return;
    let m = /^@source\s+(\S+)$/.exec(line);
    if (m) {
      source = m[1];
      return;
    }
    m = /^(\d+):(\d+)(?:-(\d+))?\s+([a-z]+)$/.exec(line);
    if (!m) throw new Error(`${file}:${index + 1}: not a mark: ${raw}`);
    const from = Number(m[2]);
    marks.push({ line: Number(m[1]), from, to: m[3] ? Number(m[3]) : from, kind: m[4] });
  });
  return { source, marks };
}

function load(root, dir) {
  const kinds = JSON.parse(fs.readFileSync(path.join(__dirname, 'kinds.json'), 'utf8'));
  return fs
    .readdirSync(dir)
    .filter((name) => name.endsWith('.expect'))
    .sort()
    .map((name) => {
      const file = path.join(dir, name);
      const { source, marks } = parse(fs.readFileSync(file, 'utf8'), file);
      for (const mark of marks) {
        if (!(mark.kind in kinds)) throw new Error(`${file}: unknown kind ${mark.kind}`);
      }
      const wd = source ? path.join(root, source) : file.replace(/\.expect$/, '.wd');
      return { name: path.relative(root, wd), source: wd, marks };
    });
}

module.exports = { load, parse };
