#!/usr/bin/env python3
"""The tables of INTEGRATION.md that are made from the code's own tables.

guide_tables.py --root REPO --doc INTEGRATION.md [--write] [--ocohost OCOHOST]

Each table stands between "<!-- NAME: begin -->" and "<!-- NAME: end -->":
  quote fields       the named fields of sdk/quote_layout.def, where each part type keeps them
  order codes        the enums of sdk/order_codes.h
  parameter fields   ParamField of src/rule/oco_ids.h, with the keys ParamKey gives
Without --write, fails (and shows the difference) when a table is not what the code makes;
with --write, puts the tables the code makes in their places. With --ocohost, also fails when
a parameter string between "<!-- default session: begin -->" and its end is not what OCOHOST
prints for examples/default.toml (--seed 1: the GUIDs of the example).
"""
import argparse
import difflib
import os
import re
import subprocess
import sys

KIND_WORDS = {
    "I32": "int32",
    "I16": "int16",
    "I8": "int8, a character",
    "U32": "uint32",
    "F64": "double",
    "MEMBER": "text or array member",
    "CHAR_DEFAULT": "int8, a character; 0 reads as '0'",
    "SETTLED_I32": "int32, read only while code 5 is '4' or '5'",
}
ROW = re.compile(r'^QUOTE_FIELD\((QUOTE|TICK), (\d+), (\d+), (\d+), (\w+), "([^"]*)"\)$', re.M)


def spans(numbers):
    """1, 2, 3, 5 -> "1-3, 5"."""
    out, numbers = [], sorted(numbers)
    start = prev = numbers[0]
    for n in numbers[1:] + [None]:
        if n is not None and n == prev + 1:
            prev = n
            continue
        out.append(str(start) if start == prev else f"{start}-{prev}")
        if n is not None:
            start = prev = n
    return ", ".join(out)


def quote_fields(root):
    text = open(os.path.join(root, "sdk/quote_layout.def"), encoding="utf-8").read()
    places = {}  # (code, name) -> {(part, offset, kind): [types]}
    for part, t, code, offset, kind, name in ROW.findall(text):
        if name:
            key = (int(code), name)
            places.setdefault(key, {}).setdefault((part, int(offset), kind), []).append(int(t))
    if not places:
        sys.exit("sdk/quote_layout.def: no named rows")
    lines = ["| code | field | part | types | byte | kind |", "|---|---|---|---|---|---|"]
    for (code, name), where in sorted(places.items()):
        first = True
        order = sorted(where.items(), key=lambda w: (w[0][0] != "QUOTE", -len(w[1]), w[0][1]))
        for (part, offset, kind), types in order:
            head = f"| {code} | {name} " if first else "| | "
            lines.append(f"{head}| {part.lower()} | {spans(types)} | {offset} | {KIND_WORDS[kind]} |")
            first = False
    return lines


def order_codes(root):
    text = open(os.path.join(root, "sdk/order_codes.h"), encoding="utf-8").read()
    lines = ["| field | value | name | meaning |", "|---|---|---|---|"]
    for comment, body in re.findall(r"((?://[^\n]*\n)+)enum \w+ \{\n(.*?)\n\};", text, re.S):
        fields = re.findall(r"\bm_\w+", comment.splitlines()[0])
        if not fields:
            continue
        # What the enum's comment says after naming its fields: "m_eWPT: where ... comes from."
        note = " ".join(line.lstrip("/ ") for line in comment.splitlines())
        note = re.sub(r"^(?:m_\w+,? )*m_\w+[.:] ?", "", note).strip()
        first = True
        for line in body.splitlines():
            m = re.match(r"\s*(k\w+) = ([^,]+),(?:\s*// (.*))?$", line)
            if m is None or m.group(1).startswith("kLast"):
                continue
            name, value, meaning = m.group(1), m.group(2), m.group(3) or ""
            if value.startswith("'"):
                value = f"{value} ({ord(value[1])})"
            head = f"| {', '.join(f'`{f}`' for f in fields)}{': ' + note if note else ''} " if first else "| "
            lines.append(f"{head}| {value} | `{name}` | {meaning} |")
            first = False
    if len(lines) == 2:
        sys.exit("sdk/order_codes.h: no enums of order fields")
    return lines


def parameter_fields(root):
    text = open(os.path.join(root, "src/rule/oco_ids.h"), encoding="utf-8").read()
    body = re.search(r"enum ParamField : int \{\n(.*?)\n\};", text, re.S)
    if body is None:
        sys.exit("src/rule/oco_ids.h: no enum ParamField")
    # The keys below are written as ParamKey makes them: "_#F", two digits, "=".
    if not re.search(r"ParamKeyText\{\{'_', '#', 'F', [^}]*nField / 10[^}]*nField % 10[^}]*'='", text):
        sys.exit("src/rule/oco_ids.h: ParamKey no longer makes \"_#Fnn=\"")
    lines = ["| key | `ParamField` | value |", "|---|---|---|"]
    for line in body.group(1).splitlines():
        m = re.match(r"\s*(kParam\w+) = (\d+),(?:\s*// (.*))?$", line)
        if m is None or m.group(1) == "kParamFieldCount":
            continue
        lines.append(f"| `_#F{int(m.group(2)):02d}=` | `{m.group(1)}` | {m.group(3) or ''} |")
    return lines


def check_example(root, text, ocohost):
    begin, end = "<!-- default session: begin -->", "<!-- default session: end -->"
    if text.count(begin) != 1 or text.count(end) != 1:
        sys.exit(f"want one '{begin}' and one '{end}'")
    strings = re.findall(r"_#F0[08]=[^`\n]*", text.split(begin)[1].split(end)[0])
    if not strings:
        sys.exit("no parameter string in the default session's example")
    run = subprocess.run([ocohost, "examples/default.toml", "--seed", "1", "--no-progress"],
                         cwd=root, capture_output=True, text=True, encoding="utf-8", check=True)
    missing = [s for s in strings if s not in run.stdout]
    if missing:
        sys.exit("the default session prints none of\n    " + "\n    ".join(missing))


TABLES = {
    "quote fields": quote_fields,
    "order codes": order_codes,
    "parameter fields": parameter_fields,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--doc", required=True)
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--ocohost")
    args = parser.parse_args()
    text = open(args.doc, encoding="utf-8").read()
    if args.ocohost:
        check_example(args.root, text, args.ocohost)
    stale = []
    for name, make in TABLES.items():
        begin, end = f"<!-- {name}: begin -->\n", f"<!-- {name}: end -->"
        if text.count(begin) != 1 or text.count(end) != 1:
            sys.exit(f"{args.doc}: want one '{begin.strip()}' and one '{end}'")
        head, rest = text.split(begin)
        old, tail = rest.split(end)
        new = "\n".join(make(args.root)) + "\n"
        if old != new:
            stale.append(name)
            if not args.write:
                sys.stdout.writelines(difflib.unified_diff(
                    old.splitlines(True), new.splitlines(True), f"{args.doc} ({name})", "the code's"))
        text = head + begin + new + end + tail
    if args.write:
        with open(args.doc, "w", encoding="utf-8") as f:
            f.write(text)
    elif stale:
        sys.exit(f"{args.doc}: the tables {', '.join(stale)} differ from the code; run\n"
                 f"    python3 tests/tools/guide_tables.py --root . --doc {args.doc} --write")


if __name__ == "__main__":
    main()
