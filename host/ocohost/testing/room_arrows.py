#!/usr/bin/env python3
"""Holds ocohost's rooms to the arrows their CMake files declare.

room_arrows.py ROOMS_FILE OCOHOST_DIR

ROOMS_FILE has a line per room, "name|folder|deps|test deps", as ocohost_room() writes it. Every
source and header under OCOHOST_DIR belongs to the room of its folder (the files at the top to the
room whose folder is "."); each of its #include "host/ocohost/..." lines must name a file of its
own room or of a room it declares (a test file, *_test.cpp, also of its test deps). The include
path alone would let an upward arrow compile; this makes it fail. A forward declaration
("struct X;", "class X;") of a type that only rooms it may not include define is such an arrow
too. The declared arrows must not form a cycle either. Of the plug-in's own sources (src/) a file
may include src/rule/oco_ids.h alone, a header of ids that includes nothing itself.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"host/ocohost/([^"]+)"', re.M)
PLUGIN_INCLUDE = re.compile(r'^\s*#\s*include\s+"(src/[^"]+)"', re.M)
ANY_INCLUDE = re.compile(r'^\s*#\s*include\b', re.M)
PLUGIN_IDS = "src/rule/oco_ids.h"
# A type's definition and a forward declaration of one, each at the start of a line.
DEFINITION = re.compile(r'^\s*(?:struct|class)\s+(\w+)\b[^;{()=]*\{', re.M)
DECLARATION = re.compile(r'^\s*(?:struct|class)\s+(\w+)\s*;', re.M)


def main():
    rooms_file, top = sys.argv[1], sys.argv[2]
    rooms = {}  # folder -> (name, deps, test deps)
    names = {}
    for line in open(rooms_file, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line:
            continue
        name, folder, deps, test_deps = line.split("|")
        rooms[folder] = (name, deps.split(), test_deps.split())
        names[name] = folder
    problems = []
    for name, deps, test_deps in rooms.values():
        for dep in deps + test_deps:
            if dep not in names:
                problems.append(f"room {name} declares {dep}, which is no room")

    # No cycle among the declared (non-test) arrows.
    state = {}

    def visit(name, path):
        if state.get(name) == 1:
            problems.append("the rooms' arrows form a cycle: " + " -> ".join(path + [name]))
            return
        if state.get(name) == 2:
            return
        state[name] = 1
        for dep in rooms[names[name]][1]:
            if dep in names:
                visit(dep, path + [name])
        state[name] = 2

    for name in names:
        visit(name, [])

    def room_of(rel):
        folder = rel.split("/")[0] if "/" in rel else "."
        return rooms.get(folder), folder

    sources = []  # (path relative to top, its text)
    for dirpath, _, files in os.walk(top):
        for file in sorted(files):
            if file.endswith((".h", ".cpp")):
                path = os.path.join(dirpath, file)
                rel = os.path.relpath(path, top).replace(os.sep, "/")
                sources.append((rel, open(path, encoding="utf-8", errors="replace").read()))
    defined_in = {}  # type name -> the rooms that define one of that name
    for rel, text in sources:
        room, _ = room_of(rel)
        if room is not None:
            for type_name in DEFINITION.findall(text):
                defined_in.setdefault(type_name, set()).add(room[0])

    checked = 0
    declared = 0
    for rel, text in sources:
        file = rel.rsplit("/", 1)[-1]
        room, folder = room_of(rel)
        if room is None:
            problems.append(f"{rel}: its folder {folder} is no declared room")
            continue
        name, deps, test_deps = room
        allowed = {name, *deps}
        if file.endswith("_test.cpp"):
            allowed.update(test_deps)
        for included in INCLUDE.findall(text):
            checked += 1
            target, target_folder = room_of(included)
            if not os.path.exists(os.path.join(top, included)):
                problems.append(f"{rel}: includes host/ocohost/{included}, which is not there")
            elif target is None:
                problems.append(f"{rel}: includes {included}, of no declared room")
            elif target[0] not in allowed:
                problems.append(
                    f"{rel}: room {name} includes {included} of room {target[0]}, "
                    f"which it does not declare (it declares: {' '.join(sorted(allowed - {name})) or 'none'})")
        for included in PLUGIN_INCLUDE.findall(text):
            checked += 1
            if included != PLUGIN_IDS:
                problems.append(
                    f"{rel}: includes {included} of the plug-in, which only {PLUGIN_IDS} may be")
        for type_name in DECLARATION.findall(text):
            owners = defined_in.get(type_name, set())
            declared += 1
            if owners and not owners & allowed:
                problems.append(
                    f"{rel}: room {name} declares {type_name} of room "
                    f"{' '.join(sorted(owners))}, which it does not declare (it declares: "
                    f"{' '.join(sorted(allowed - {name})) or 'none'})")
    ids = os.path.join(top, "..", "..", PLUGIN_IDS)
    if ANY_INCLUDE.search(open(ids, encoding="utf-8", errors="replace").read()):
        problems.append(
            f"{PLUGIN_IDS}: includes a header, which the host would then reach through it")
    for problem in problems:
        print(problem)
    print(f"{len(rooms)} rooms, {checked} includes and {declared} forward declarations checked, "
          f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
