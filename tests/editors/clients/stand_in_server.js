// A language server that stands in for `wdr lsp` when the editor set-ups are tried: it speaks
// just enough of the protocol for a client to start it, open a document and show a
// diagnostic, and it writes every message it receives to the file named by WD_LSP_LOG, one
// JSON text a line, so that a test can check what the client sent.
//
// For every opened or changed document it publishes one error, on the first line whose first
// word is NOPE: "Illegal command NOPE" over that word.
'use strict';

const fs = require('fs');

const log = process.env.WD_LSP_LOG;
const record = (message) => {
  if (log) fs.appendFileSync(log, JSON.stringify(message) + '\n');
};

function send(message) {
  const body = Buffer.from(JSON.stringify({ jsonrpc: '2.0', ...message }), 'utf8');
  process.stdout.write(`Content-Length: ${body.length}\r\n\r\n`);
  process.stdout.write(body);
}

function diagnose(uri, text) {
  const diagnostics = [];
  text.split(/\r\n|\r|\n/).some((line, number) => {
    const m = /^(\s*)(NOPE)(?=\s|$)/.exec(line);
    if (!m) return false;
    diagnostics.push({
      range: {
        start: { line: number, character: m[1].length },
        end: { line: number, character: m[1].length + m[2].length },
      },
      severity: 1,
      code: 'illegal-command',
      source: 'wdr',
      message: 'Illegal command NOPE',
    });
    return true;
  });
  send({ method: 'textDocument/publishDiagnostics', params: { uri, diagnostics } });
}

function handle(message) {
  record(message);
  const { id, method, params } = message;
  switch (method) {
    case 'initialize':
      send({
        id,
        result: {
          capabilities: { textDocumentSync: { openClose: true, change: 1 } },
          serverInfo: { name: 'stand-in' },
        },
      });
      return;
    case 'textDocument/didOpen':
      diagnose(params.textDocument.uri, params.textDocument.text);
      return;
    case 'textDocument/didChange':
      diagnose(params.textDocument.uri, params.contentChanges[params.contentChanges.length - 1].text);
      return;
    case 'shutdown':
      send({ id, result: null });
      return;
    case 'exit':
      process.exit(0);
  }
  if (id !== undefined) send({ id, error: { code: -32601, message: `no method ${method}` } });
}

let buffer = Buffer.alloc(0);
process.stdin.on('data', (chunk) => {
  buffer = Buffer.concat([buffer, chunk]);
  for (;;) {
    const headerEnd = buffer.indexOf('\r\n\r\n');
    if (headerEnd < 0) return;
    const length = Number(/Content-Length: *(\d+)/i.exec(buffer.subarray(0, headerEnd).toString())[1]);
    if (buffer.length < headerEnd + 4 + length) return;
    const body = buffer.subarray(headerEnd + 4, headerEnd + 4 + length).toString('utf8');
    buffer = buffer.subarray(headerEnd + 4 + length);
    handle(JSON.parse(body));
  }
});
process.stdin.on('end', () => process.exit(0));
