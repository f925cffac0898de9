#!/usr/bin/env python3
"""Writes JSON the way the content files are kept: a value that fits on one line stays on one
line, longer objects and arrays break one member a line, indented by two spaces.

    python3 content/tools/jsonfmt.py FILE...   # rewrites the files in place
"""
import json
import sys

WIDTH = 110


def dumps(value, indent=0, lead=0):
    """`lead`: characters already on the line before the value (its key)."""
    flat = json.dumps(value, ensure_ascii=False)
    if indent + lead + len(flat) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = []
        for k, v in value.items():
            key = json.dumps(k, ensure_ascii=False) + ": "
            items.append(pad + key + dumps(v, indent + 2, len(key)))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(path, value):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(value) + "\n")


if __name__ == "__main__":
    for p in sys.argv[1:]:
        with open(p, encoding="utf-8") as f:
            write(p, json.load(f))
