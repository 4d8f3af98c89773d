// Checks what a client sent to the stand-in server: an initialize request naming the top
// folder of the project, and the opening of the source as a document of the language wd.
//   node check_server_log.js LOG FOLDER FILE
'use strict';
const fs = require('fs');
const { pathToFileURL } = require('url');

const [log, folder, file] = process.argv.slice(2);
const messages = fs.existsSync(log)
  ? fs.readFileSync(log, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line))
  : [];
const failures = [];
const initialize = messages.find((m) => m.method === 'initialize');
if (!initialize) {
  failures.push('the server got no initialize request');
} else {
  const root = initialize.params.rootUri || '';
  if (root.replace(/\/$/, '') !== pathToFileURL(folder).href.replace(/\/$/, '')) {
    failures.push(`rootUri is ${root}, not the top folder of the project`);
  }
}
const open = messages.find((m) => m.method === 'textDocument/didOpen');
if (!open) {
  failures.push('the server was told of no open document');
} else {
  const { uri, languageId } = open.params.textDocument;
  if (uri !== pathToFileURL(file).href) failures.push(`opened ${uri}, not ${file}`);
  if (languageId !== 'wd') failures.push(`languageId is "${languageId}", not "wd"`);
}
for (const failure of failures) process.stdout.write(`server log: ${failure}\n`);
process.exit(failures.length ? 1 : 0);
