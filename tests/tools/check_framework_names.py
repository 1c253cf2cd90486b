#!/usr/bin/env python3
"""The plug-in's framework boundary against the list INTEGRATION.md gives.

check_framework_names.py --root REPO --doc INTEGRATION.md
    [--module DLL --objdump OBJDUMP --cxxfilt CXXFILT --from libafx.dll]

Without --module (any tree; the package test checks only the module):
  - every name the framework's headers (platform/afx/afx.h and what it includes) declare that the
    plug-in's own code in src/ names is a row of the list, of a kind the framework offers;
  - every row of the list is still named by the plug-in's code, or (with --module) imported;
    rows with members, or "taken through" another name, can only be checked with --module;
  - every name the list says moved out of the framework is neither in its headers nor in src/;
  - every member a row gives appears in src/.
With --module: every function the module takes from --from is a row, or a member of a row.
"""
import argparse
import os
import re
import subprocess
import sys

BEGIN = "<!-- framework names: begin -->"
END = "<!-- framework names: end -->"
OFFERED = ("framework", "shared", "stand-in")
# own: the plug-in's own now (src/support/ or the C runtime); host: the host's call, never the
# plug-in's. src/ names neither.
KINDS = OFFERED + ("own", "host")
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def read_rows(doc):
    text = open(doc, encoding="utf-8").read()
    if BEGIN not in text or END not in text:
        sys.exit(f"{doc}: no list between '{BEGIN}' and '{END}'")
    rows = {}
    for line in text.split(BEGIN, 1)[1].split(END, 1)[0].splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3 or not cells[0].startswith("`"):
            continue
        name = cells[0].strip("`")
        kind = cells[1]
        if kind not in KINDS:
            sys.exit(f"{doc}: row {name}: kind '{kind}' is not one of {KINDS}")
        members = re.findall(r"`([^`]+)`", cells[2])
        # "taken through X": the plug-in takes it only by way of another name's inline code.
        through = len(cells) > 3 and cells[3].startswith("taken through")
        rows[name] = (kind, members + ([] if not through else [None]))
    return rows


def framework_headers(root):
    seen, todo = [], ["platform/afx/afx.h"]
    while todo:
        header = todo.pop()
        if header in seen:
            continue
        seen.append(header)
        text = open(os.path.join(root, header), encoding="utf-8").read()
        todo += re.findall(r'#include "(platform/afx/[^"]+)"', text)
    return seen


def declared_names(root, headers):
    names = set()
    for header in headers:
        text = open(os.path.join(root, header), encoding="utf-8").read()
        names.update(re.findall(r"^(?:template <[^>]*>\s*)?(?:class|struct) (\w+)(?: final)?\s*[:{]",
                                text, re.M))
        names.update(re.findall(r"^#define (\w+)", text, re.M))
        names.update(re.findall(r"^typedef .*?\b(\w+);", text, re.M))
        for line in text.splitlines():
            # A function at file scope: the identifier just before its argument list.
            m = re.match(r"^(?![#/ }])[^=;(]*?\b(\w+)\(", line)
            if m and not line.startswith(("class ", "struct ", "template", "typedef")):
                names.add(m.group(1))
    return {n for n in names if not n.startswith("PLATFORM_AFX_")}


def plugin_words(root):
    words = set()
    for folder, _, files in os.walk(os.path.join(root, "src")):
        if os.sep + "testing" in folder:
            continue
        for f in files:
            if f.endswith("_test.cpp") or not f.endswith((".cpp", ".h", ".py", ".in")):
                continue
            text = open(os.path.join(folder, f), encoding="utf-8").read()
            text = re.sub(r"//[^\n]*", "", text)  # comments name things without using them
            words.update(WORD.findall(text))
    return words


def module_imports(args):
    out = subprocess.run([args.objdump, "-p", args.module], check=True, capture_output=True,
                         text=True).stdout
    names, inside = [], False
    for line in out.splitlines():
        m = re.match(r"^\tDLL Name: (.+)$", line)
        if m:
            inside = m.group(1).lower() == args.from_dll.lower()
        elif not line.strip():
            inside = False
        elif inside:
            m = re.match(r"^\t[0-9a-f]+\t +[0-9]+  (.+)$", line)
            if m:
                names.append(m.group(1))
    demangled = subprocess.run([args.cxxfilt, "-n"], input="\n".join(names), check=True,
                               capture_output=True, text=True).stdout.split("\n")
    return sorted({re.sub(r"\(.*$", "", d).strip() for d in demangled if d.strip()})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root")
    ap.add_argument("--doc", required=True)
    ap.add_argument("--module")
    ap.add_argument("--objdump")
    ap.add_argument("--cxxfilt")
    ap.add_argument("--from", dest="from_dll", default="libafx.dll")
    args = ap.parse_args()
    rows = read_rows(args.doc)
    faults = []

    imported = set()
    if args.module:
        free_members = {m for kind, members in rows.values() if kind in OFFERED for m in members
                        if m}
        for name in module_imports(args):
            scope, _, member = name.rpartition("::")
            # <windows.h> gives the 8-bit names of some members an "A" (SetWindowText).
            listed = scope in rows and rows[scope][0] in OFFERED and (
                member in rows[scope][1] or member.endswith("A") and member[:-1] in rows[scope][1])
            if name in rows and rows[name][0] in OFFERED:
                imported.add(name)
            elif listed:
                imported.update({scope, name})
            elif not scope and name.startswith("operator") and name in free_members:
                imported.add(name)
            else:
                faults.append(f"{args.module} takes {name} from {args.from_dll}: not in the list")

    if args.root:
        declared = declared_names(args.root, framework_headers(args.root))
        used = plugin_words(args.root)
        for name in sorted(declared & used):
            if name not in rows:
                faults.append(f"src/ names {name} of the framework's headers: not in the list")
        for name, (kind, members) in sorted(rows.items()):
            if kind not in OFFERED:
                if name in used:
                    faults.append(f"src/ names {name}, which the list gives as {kind}")
                continue
            if name not in declared:
                faults.append(f"{name} is in the list, but the framework's headers do not "
                              "declare it")
            if name not in used and name not in imported and (args.module or not members):
                faults.append(f"{name} is in the list, but src/ does not name it"
                              + (" nor does the module import it" if args.module else ""))
            for member in members:
                if member is None or not WORD.fullmatch(member) or member == name or member in used:
                    continue
                if not args.module:
                    continue  # only the module's imports tell whether a virtual is still taken
                if f"{name}::{member}" not in imported and f"{name}::{member}A" not in imported:
                    faults.append(f"{name}::{member} is in the list, but src/ does not name it "
                                  "nor does the module import it")

    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        sys.exit(1)
    checked = [what for what, given in (("the sources", args.root), ("the module", args.module))
               if given]
    print(f"{len(rows)} names in the list, checked against {' and '.join(checked)}: no fault")


if __name__ == "__main__":
    main()
