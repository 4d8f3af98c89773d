"""Checks editors/helix/languages.toml as Helix reads it: TOML, a language "wd" for the files
ending in .wd and .WD, whose language servers are all defined, the server being "wdr lsp".

    python3 helix_check.py ROOT
"""
import sys
import tomllib
from pathlib import Path

path = Path(sys.argv[1]) / "editors/helix/languages.toml"
failures = []
try:
    config = tomllib.loads(path.read_text(encoding="utf-8"))
except (OSError, tomllib.TOMLDecodeError) as error:
    sys.exit(f"{path}: {error}")

languages = [entry for entry in config.get("language", []) if entry.get("name") == "wd"]
if len(languages) != 1:
    failures.append(f"{len(languages)} languages named wd, not 1")
else:
    language = languages[0]
    for key in ("scope", "file-types", "roots", "language-servers"):
        if key not in language:
            failures.append(f"the language has no {key}")
    if not {"wd", "WD"} <= set(language.get("file-types", [])):
        failures.append("file-types do not hold both wd and WD")
    servers = config.get("language-server", {})
    for name in language.get("language-servers", []):
        name = name["name"] if isinstance(name, dict) else name
        if name not in servers:
            failures.append(f"language server {name} is not defined")
        elif (servers[name].get("command"), servers[name].get("args")) != ("wdr", ["lsp"]):
            failures.append(f"language server {name} does not start wdr lsp")
for failure in failures:
    print(f"helix set-up: {failure}")
sys.exit(1 if failures else 0)
