#!/usr/bin/env python3
"""Reads a timesheet CSV the way a spreadsheet would and prints what it found as JSON."""
import csv
import json
import sys

with open(sys.argv[1], "rb") as f:
    raw = f.read()
lines = raw.split(b"\n")[:-1]
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f, strict=True))
json.dump({
    "bom": raw.startswith(b"\xef\xbb\xbf"),
    "crlf": raw.endswith(b"\r\n") and all(line.endswith(b"\r") for line in lines if line.count(b'"') % 2 == 0),
    "rows": rows,
}, sys.stdout, ensure_ascii=False)
