#!/usr/bin/env python3
"""Times wdr lsp as an editor sees it: from sending a didChange to receiving the
diagnostics of that version, over the process's pipes. Each change types a blank at the start
of the middle line or takes it out again, sent once as the whole text and once as an edit of
one range. Prints the median and the slowest of the changes for each source and way.

Usage: bench/lsp_process.py WDR SOURCE... [--changes N]
"""
import json
import statistics
import subprocess
import sys
import time


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def read_message(stream):
    length = None
    while True:
        line = stream.readline()
        if not line:
            raise EOFError("the server ended")
        line = line.strip()
        if not line:
            break
        name, _, value = line.partition(b":")
        if name.lower() == b"content-length":
            length = int(value)
    return json.loads(stream.read(length))


def edited(text):
    middle = text.find("\n", len(text) // 2)
    return text[: middle + 1] + " " + text[middle + 1 :]


def time_changes(wdr, path, changes, incremental):
    with open(path, "rb") as f:
        # Code page 850 and Latin-1 agree on what matters here: one character per byte.
        text = f.read().decode("latin-1")
    texts = [edited(text), text]
    server = subprocess.Popen([wdr, "lsp", "--code-page", "latin1"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE)
    uri = "file:///bench/prn.wd"
    send = lambda m: (server.stdin.write(frame(m)), server.stdin.flush())
    send({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}})
    send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
          "params": {"textDocument": {"uri": uri, "languageId": "wd", "version": 1,
                                      "text": text}}})
    seconds = []
    version = 1

    def wait_for(v):
        while True:
            m = read_message(server.stdout)
            if (m.get("method") == "textDocument/publishDiagnostics"
                    and m["params"].get("version") == v):
                return m

    wait_for(version)
    line = text.count("\n", 0, text.find("\n", len(text) // 2) + 1)
    for i in range(changes):
        version += 1
        if incremental:
            insert = i % 2 == 0
            change = {"range": {"start": {"line": line, "character": 0},
                                "end": {"line": line, "character": 0 if insert else 1}},
                      "text": " " if insert else ""}
        else:
            change = {"text": texts[i % 2]}
        message = frame({"jsonrpc": "2.0", "method": "textDocument/didChange",
                         "params": {"textDocument": {"uri": uri, "version": version},
                                    "contentChanges": [change]}})
        start = time.perf_counter()
        server.stdin.write(message)
        server.stdin.flush()
        wait_for(version)
        seconds.append(time.perf_counter() - start)
    send({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
    send({"jsonrpc": "2.0", "method": "exit"})
    server.stdin.close()
    server.wait(timeout=30)
    return seconds


def main(argv):
    changes = 41
    if "--changes" in argv:
        i = argv.index("--changes")
        changes = int(argv[i + 1])
        del argv[i : i + 2]
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    wdr = argv[1]
    print("| Source | bytes | whole text: median / slowest | one range: median / slowest |")
    print("|---|---:|---:|---:|")
    for path in argv[2:]:
        with open(path, "rb") as f:
            size = len(f.read())
        cells = []
        for incremental in (False, True):
            seconds = time_changes(wdr, path, changes, incremental)
            cells.append("%.2f ms / %.2f ms" % (statistics.median(seconds) * 1e3,
                                                max(seconds) * 1e3))
        print("| %s | %d | %s |" % (path.rsplit("/", 1)[-1], size, " | ".join(cells)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
