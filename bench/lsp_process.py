#!/usr/bin/env python3
"""Times wdr lsp as an editor sees it: from sending a didChange to receiving the
diagnostics of that version, over the process's pipes. Each change types a blank at the start
of the middle line or takes it out again, sent once as the whole text and once as an edit of
one range. Prints the median and the slowest of the changes for each source and way, the
server's resident memory at the end of the session of edits of one range (VmRSS) and at its
highest (VmHWM), and whether each stays within its goal: a change at most 1 ms on a source of
the size of the examples (under 64 KiB), at most 5 ms on a larger one, and the resident memory
at most the source's size plus 8 MiB.

--silence NAME puts a comment silencing the warning NAME in the whole file before each
source's first line, as an author who has looked at those warnings would.

Usage: bench/lsp_process.py WDR SOURCE... [--changes N] [--silence NAME]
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


def memory(pid):
    """The resident memory of a process now and at its highest, in bytes."""
    figures = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                figures[name] = int(value.split()[0]) * 1024
    return figures


def read_source(path, silence):
    with open(path, "rb") as f:
        # Code page 850 and Latin-1 agree on what matters here: one character per byte.
        text = f.read().decode("latin-1")
    if silence:
        text = "! wdr-lint: disable-file=%s\r\n" % silence + text
    return text


def time_changes(wdr, text, changes, incremental):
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
    resident = memory(server.pid)
    send({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
    send({"jsonrpc": "2.0", "method": "exit"})
    server.stdin.close()
    server.wait(timeout=30)
    return seconds, resident


def main(argv):
    changes = 41
    silence = None
    if "--changes" in argv:
        i = argv.index("--changes")
        changes = int(argv[i + 1])
        del argv[i : i + 2]
    if "--silence" in argv:
        i = argv.index("--silence")
        silence = argv[i + 1]
        del argv[i : i + 2]
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    wdr = argv[1]
    print("| Source | bytes | whole text: median / slowest | one range: median / slowest "
          "| VmRSS / VmHWM | goals |")
    print("|---|---:|---:|---:|---:|---|")
    met = True
    for path in argv[2:]:
        text = read_source(path, silence)
        size = len(text)
        cells = []
        for incremental in (False, True):
            seconds, resident = time_changes(wdr, text, changes, incremental)
            cells.append("%.2f ms / %.2f ms" % (statistics.median(seconds) * 1e3,
                                                max(seconds) * 1e3))
        cells.append("%.1f / %.1f MiB" % (resident["VmRSS"] / 2**20, resident["VmHWM"] / 2**20))
        # The goal is of the edits of one range, the way editors send changes.
        latency = 1e-3 if size < 64 * 1024 else 5e-3
        within = [statistics.median(seconds) <= latency,
                  resident["VmHWM"] <= size + 8 * 2**20]
        cells.append(" and ".join(("met" if w else "missed") + " " + what
                                  for w, what in zip(within, ("latency", "memory"))))
        met = met and all(within)
        print("| %s | %d | %s |" % (path.rsplit("/", 1)[-1], size, " | ".join(cells)))
    print("every goal met" if met else "a goal missed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
