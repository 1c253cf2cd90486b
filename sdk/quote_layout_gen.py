#!/usr/bin/env python3
"""Writes quote_layout.def: where each quote-part and tick-part type keeps each field it carries.

The host fixes the places of some fields (FIXED_* below). Every other field a type carries gets a
place here, once and for good: after the type's fixed fields, in code order, packed (records are
byte-aligned). The kinds of those fields are picked so that the totals per kind are the host's
(TOTALS); the codes the plug-in reads as numbers are kept numeric.

    python3 sdk/quote_layout_gen.py > sdk/quote_layout.def
    python3 sdk/quote_layout_gen.py --check sdk/quote_layout.def
"""

import io
import sys

WIDTH = {
    "I32": 4, "I16": 2, "I8": 1, "U32": 4, "F64": 8,
    # Text and array members: nothing reads them, only their address is answered.
    "MEMBER": 16,
    "CHAR_DEFAULT": 1,   # a character byte that answers '0' (48) when it is 0
    "SETTLED_I32": 4,  # answered only when the settlement byte is '4' or '5'
}

# What the fields the plug-in reads mean, by part kind and code. Other fields are known by their
# code alone: their name is "".
NAMES = {
    "Q": {
        3: "date (seconds since 1970)",
        5: "settlement code",
        6: "reference price",
        47: "time of day (seconds since midnight)",
        48: "current price",
        49: "current price of symbol type 17",
        82: "reference price when code 6 has none",
        128: "shares per lot",
        532: "second state code (exchange 7)",
    },
    "T": {
        47: "time of day (seconds since midnight)",
        48: "current price",
        49: "current price of symbol type 17",
    },
}

# Codes each type carries.
CARRIED = {
    ('Q', 1): "3-9, 77, 82-85, 126, 133, 501-506, 532",
    ('Q', 2): "3-36, 52, 70, 77, 82-85, 96, 114, 126, 128-131, 133-135, 137-140, 142-144, 149-154, 159, 160, 162, 168, 173-175, 177, 178, 181, 188, 219, 226-229, 261-267, 274-299, 301, 303, 304, 314, 319-321, 323-325, 327, 328, 330, 331, 333, 334, 337-340, 355, 356, 358-362, 379-386, 389, 390, 392, 394, 421, 422, 426-432, 461-476, 481-483, 487-506, 532, 562, 563, 580, 590, 591, 620, 770, 771, 776, 777, 782, 783, 788, 789, 810, 821-823, 826-857, 861, 867-870, 872, 943",
    ('Q', 3): "3-9, 13, 52, 66, 77, 82-85, 96, 124-126, 128, 133, 159, 160, 177, 178, 217, 219, 261-264, 306-309, 347-350, 427-432, 487-491, 493-498, 501-506, 532, 714, 960",
    ('Q', 4): "3-11, 13-15, 17-43, 47, 48, 51, 52, 66, 77, 82-85, 114, 122-126, 133, 137-140, 142-144, 146-148, 151, 193-196, 217, 265-267, 272, 273, 319, 320, 392, 397-416, 427-432, 467-473, 501-506, 532",
    ('Q', 5): "3-9, 13-15, 17, 22, 27, 32, 44-46, 52, 77, 82-85, 126, 129-131, 133-135, 149, 150, 153, 154, 162, 188, 229, 274-299, 301, 303, 304, 314, 358-360, 427-432, 462, 481, 482, 501-506, 532, 563, 580, 590, 591, 620, 670-699, 979, 980, 1001-1004",
    ('Q', 6): "3-9, 39, 77, 82-85, 124-126, 133, 427-432, 501-506, 532",
    ('Q', 7): "3, 5, 133, 532",
    ('Q', 8): "3, 5, 47, 133, 532",
    ('Q', 9): "3, 5, 6, 47, 48, 52, 133, 532",
    ('Q', 10): "3-9, 13, 52, 77, 82-85, 126, 133, 159, 160, 177, 219, 261-264, 427-432, 501-506, 532",
    ('Q', 11): "3-9, 40-43, 77, 82-85, 97, 126, 133, 219, 427-432, 501-506, 532",
    ('Q', 12): "3-9, 13, 22, 32, 37-39, 49, 50, 52, 77, 82-85, 124-126, 133, 501-506, 532",
    ('Q', 13): "3-9, 13-15, 22, 32, 37-39, 49, 50, 52, 66, 77, 82-85, 124-126, 133, 217, 427-432, 501-506, 532",
    ('Q', 14): "3, 5, 133, 532",
    ('Q', 15): "3-11, 13-36, 52, 77, 82-85, 124-126, 128-131, 133, 135, 149, 150, 153, 154, 162, 168, 178, 181, 188, 219, 261-264, 274-299, 301, 303, 304, 306-309, 314, 379-386, 427-432, 481, 482, 501-506, 532, 580, 620",
    ('Q', 16): "3, 5, 6, 47, 48, 52, 76, 133, 532",
    ('Q', 17): "3, 5, 133, 532",
    ('Q', 18): "3-9, 13, 16, 47, 49-52, 67, 77, 82-85, 96, 99, 124-128, 133, 219, 261-264, 306-309, 347-350, 427-432, 501-506, 532",
    ('Q', 19): "3-9, 13, 52, 77, 82-85, 126, 133, 427-432, 501-506, 532",
    ('Q', 20): "3, 5, 133, 532",
    ('Q', 21): "3-11, 13-15, 17-36, 52, 77, 82-85, 126, 128, 133, 149, 150, 168, 181, 205, 206, 231-252, 259, 260, 501-506, 532",
    ('Q', 22): "3-11, 13-36, 52, 77, 82-85, 114, 124-126, 128-131, 133, 135, 137-140, 142-144, 149-151, 153, 154, 162, 168, 178, 181, 188-192, 213, 214, 219, 231-250, 261-267, 274-287, 289-291, 293, 299, 301, 303, 304, 306-309, 314, 320, 375-386, 391, 392, 394, 427-432, 461, 476, 481, 482, 501-506, 520-532, 580, 620, 935-941",
    ('Q', 23): "3-11, 13-36, 52, 77, 82-85, 124-126, 128, 133, 135, 149, 150, 153, 154, 162, 168, 181, 188, 219, 261-264, 274-293, 297, 298, 301, 303, 304, 306-309, 314, 379-386, 427-432, 481, 482, 501-506, 532, 620, 732, 733, 1002, 1003",
    ('Q', 24): "3, 5, 47, 133, 532, 535",
    ('Q', 25): "3, 5, 13, 22-26, 32-37, 52, 124, 125, 133, 236-240, 246-250, 532, 538-541, 544-554, 559, 736-746, 944-947",
    ('Q', 26): "3, 5, 133, 532, 724, 725",
    ('Q', 27): "3, 5-9, 13, 52, 77, 133, 501-506, 532, 879-928",
    ('T', 1): "47-53, 167",
    ('T', 2): "47, 48, 51, 52, 534",
    ('T', 3): "40-43, 47, 97, 98, 351-354",
    ('T', 4): "47, 54, 55",
    ('T', 5): "47, 56-60",
    ('T', 6): "47, 61-65",
    ('T', 7): "47-53, 66, 535, 536",
    ('T', 8): "47, 48",
    ('T', 9): "40-43, 47",
    ('T', 10): "47-53, 229, 1001",
    ('T', 11): "47, 49-52, 67, 99",
    ('T', 12): "47, 72, 74",
    ('T', 13): "48, 51, 71",
    ('T', 14): "14, 15, 47",
    ('T', 15): "47, 72-75",
    ('T', 16): "40-43, 47",
    ('T', 17): "47, 56-58",
    ('T', 18): "47, 61, 62, 65",
    ('T', 19): "68, 69, 71, 229",
    ('T', 20): "40, 42, 47",
    ('T', 21): "47-52, 66",
    ('T', 22): "47, 48, 51",
    ('T', 23): "47-52",
    ('T', 24): "47-51",
    ('T', 25): "105",
    ('T', 26): "6, 13, 47-53, 108, 167",
    ('T', 27): "48, 68, 69, 71",
    ('T', 28): "47, 137-140, 142-144, 147, 148, 151",
    ('T', 29): "47, 141, 145, 185",
    ('T', 30): "47, 165, 166",
    ('T', 31): "48",
    ('T', 32): "6, 13, 47-53, 108, 167",
    ('T', 33): "47-53, 167, 197, 198",
    ('T', 34): "47, 48, 51, 52, 220-224",
    ('T', 35): "1, 51",
    ('T', 36): "1, 51, 149, 150, 255",
    ('T', 37): "1, 51, 256",
    ('T', 38): "1, 48, 51, 257, 258",
    ('T', 39): "47, 48, 51-53, 98",
    ('T', 40): "47, 48, 51, 52",
    ('T', 41): "47, 357",
    ('T', 42): "1, 47, 48, 51, 197, 417",
    ('T', 43): "1, 48, 51, 71, 417",
    ('T', 44): "47-53, 66, 122, 123, 535, 536",
    ('T', 45): "47-53, 122, 123, 167, 535, 536",
    ('T', 46): "47, 48, 51-53, 79, 108, 142, 213, 265, 453, 454",
    ('T', 47): "47, 48, 51, 52, 79, 108, 455, 456",
    ('T', 48): "105, 457-460",
    ('T', 49): "47, 507-518, 533",
    ('T', 50): "47, 507-517, 533, 715",
    ('T', 51): "1, 47-53, 66",
    ('T', 52): "1, 49, 50, 101, 102",
    ('T', 53): "47, 51, 52, 556-558",
    ('T', 54): "47, 48, 51, 229, 704-709",
    ('T', 55): "14, 15, 47, 61, 62, 77, 96, 141, 181, 507, 508, 646-652, 662, 663, 710, 721-723, 770, 771, 776, 777, 782, 783, 788, 789, 794-809, 811, 812, 817-820",
    ('T', 56): "14, 15, 40-43, 47, 54-57, 59-62, 77, 96-98, 507, 508, 644, 710, 716, 770, 771, 776, 777, 782, 783, 788, 789, 811, 812",
    ('T', 57): "14, 15, 47, 54-57, 59-62, 77, 507, 508, 710, 716, 770, 771, 776, 777, 782, 783, 788, 789, 811, 812",
    ('T', 58): "14, 15, 40-43, 47, 61, 62, 77, 122, 123, 507, 508, 644, 721-723",
    ('T', 59): "14, 15, 40-43, 47, 61, 62, 77, 122, 123, 507, 508, 646-652, 662, 663, 721-723",
    ('T', 60): "47, 141, 507, 508",
    ('T', 61): "14, 15, 47, 77, 96, 141, 181, 507, 508, 710, 721-723",
    ('T', 62): "47, 77, 507, 508, 710, 721",
    ('T', 63): "747-751",
    ('T', 64): "47, 48, 51, 229, 704-709, 721-723, 752-768",
    ('T', 65): "47, 507, 508, 724, 725",
    ('T', 66): "47, 718",
    ('T', 67): "47, 77, 507, 508",
    ('T', 68): "47-53, 66, 734, 860-862, 865, 871, 933, 934",
    ('T', 69): "47-53, 167, 197, 198, 874",
    ('T', 70): "47, 507-518, 533, 875, 876",
    ('T', 71): "47, 507, 508, 879-928",
    ('T', 72): "47, 66",
    ('T', 73): "47, 507-510, 515, 517, 518, 929-932",
    ('T', 74): "47, 507-510, 515, 517, 715, 929-932",
    ('T', 75): "47, 51, 556, 704-706",
    ('T', 76): "47-53, 167, 942",}

TOTALS = {
    "Q": {"I32": 929, "F64": 458, "MEMBER": 76, "I8": 35, "I16": 16, "U32": 4,
          "SETTLED_I32": 3},
    "T": {"I32": 504, "F64": 124, "I16": 26, "I8": 11, "MEMBER": 19, "CHAR_DEFAULT": 17},
}

# Quote parts: the common header, the basic quote (type 1) and the types that extend it.
Q_HEADER = {3: (0, "I32"), 5: (4, "I8"), 133: (5, "I32"), 532: (11, "I32")}
Q_BASIC = dict(Q_HEADER)
Q_BASIC.update({4: (9, "I16"), 6: (15, "I32"), 7: (19, "I32"), 8: (23, "I32"),
                9: (27, "I32"), 77: (31, "I32"), 82: (35, "I32"), 83: (39, "I32"),
                84: (43, "I32"), 85: (47, "I32"), 126: (51, "I32")})
Q_BASIC.update({501 + i: (55 + 4 * i, "I32") for i in range(6)})
Q_EXTENDS_BASIC = {2, 3, 4, 5, 6, 10, 11, 12, 13, 15, 18, 19, 21, 22, 23}
Q_OWN_HEADER = {27: {3: (0, "I32"), 5: (4, "I8"), 133: (5, "I32"), 532: (9, "I32")}}
FIXED_Q = {
    2: {128: (192, "I32")},
    3: {128: (103, "I32")},
    4: {47: (360, "SETTLED_I32"), 48: (364, "SETTLED_I32"), 51: (368, "SETTLED_I32")},
    8: {47: (15, "I32")},
    9: {47: (19, "I32"), 48: (23, "I32")},
    12: {49: (91, "I32")},
    13: {49: (91, "I32")},
    15: {128: (195, "I32")},
    16: {47: (19, "I32"), 48: (23, "I32")},
    18: {47: (223, "I32"), 49: (227, "I32"), 128: (103, "I32")},
    21: {128: (263, "I32")},
    22: {128: (275, "I32")},
    23: {128: (195, "I32")},
    24: {47: (19, "I32")},
}

# Tick parts: the standard fields, the exceptions, and the types that extend type 1.
T_STANDARD = {47: (0, "I32"), 48: (4, "I32"), 51: (8, "I32"), 52: (12, "I32"),
              49: (16, "I32"), 50: (20, "I32"), 53: (24, "I8")}
T_EXTENDS_BASIC = {26, 32}
FIXED_T = {
    11: {49: (4, "I32"), 50: (8, "I32"), 51: (12, "I32"), 52: (16, "I32")},
    13: {48: (1, "I32"), 51: (5, "I32")},
    27: {48: (13, "I32")},
    31: {48: (0, "I32")},
    35: {51: (16, "I32")},
    36: {51: (16, "I32")},
    37: {51: (16, "I32")},
    38: {48: (28, "I32"), 51: (16, "I32")},
    43: {48: (16, "I32"), 51: (20, "I32")},
    52: {49: (0, "I32"), 50: (24, "I32")},
    53: {51: (28, "I32"), 52: (32, "I32")},
    75: {51: (12, "I32")},
}
CHAR_DEFAULT = {(t, 53) for t in (1, 7, 10, 26, 32, 33, 39, 44, 45, 46, 51, 68, 69)}
CHAR_DEFAULT |= {(27, 71), (63, 751), (68, 865), (68, 871)}

# Kinds of codes that are not placed by the host but whose kind is known: the plug-in reads
# these as numbers, 66 is a percentage kept as a double, and the text/array members.
NUMERIC_Q = {3, 5, 6, 10, 11, 13, 14, 15, 17, 27, 47, 48, 49, 50, 51, 52, 72, 74, 128, 229,
             532, 1001} | set(range(22, 27)) | set(range(32, 37)) | set(range(675, 700))
NUMERIC_T = {6, 13, 14, 15, 17, 27, 47, 48, 49, 50, 51, 52, 72, 74, 229, 1001}
KNOWN_Q = {66: "F64", 134: "MEMBER", 135: "MEMBER", 219: "MEMBER", 261: "MEMBER",
           262: "MEMBER", 263: "MEMBER", 264: "MEMBER"}
KNOWN_T = {66: "F64", 71: "I8"}

# Order in which free codes are offered to each kind while its total is still open.
PICK_ORDER = [("MEMBER", lambda c: (c < 134, c)), ("I8", lambda c: c),
              ("U32", lambda c: c), ("I16", lambda c: c), ("F64", lambda c: -c)]


def parse(text):
    codes = []
    for item in text.split(","):
        a, _, b = item.strip().partition("-")
        codes += range(int(a), int(b or a) + 1)
    return codes


def code_kinds(part, fixed_layouts, numeric, known):
    """Kind of every code of one part kind: the host's where it places it, else picked."""
    kinds = {}
    for layout in fixed_layouts:
        for code, (_, kind) in layout.items():
            if kind not in ("SETTLED_I32", "CHAR_DEFAULT"):
                kinds[code] = kind
    kinds.update(known)
    mult = {}  # fields of each code, the special ones apart
    for (p, t), text in CARRIED.items():
        if p == part:
            for c in parse(text):
                if not is_special(part, t, c):
                    mult[c] = mult.get(c, 0) + 1
    for c in numeric:
        kinds.setdefault(c, "I32")
    counts = {}
    for c, k in kinds.items():
        counts[k] = counts.get(k, 0) + mult.get(c, 0)
    free = [c for c in mult if c not in kinds]
    for kind, key in PICK_ORDER:
        left = TOTALS[part].get(kind, 0) - counts.get(kind, 0)
        for c in sorted(free, key=key):
            if 0 < mult[c] <= left:
                kinds[c] = kind
                left -= mult[c]
        free = [c for c in free if c not in kinds]
        if left:
            sys.exit(f"cannot reach the total of {kind} in part {part}: {left} left")
    for c in free:
        kinds[c] = "I32"
    return kinds


def is_special(part, t, c):
    if part == "Q":
        return t == 4 and c in (47, 48, 51)
    return (t, c) in CHAR_DEFAULT


def place(part, t, carried, base, fixed, kinds):
    rows = {c: v for c, v in base.items() if c in carried}
    rows.update(fixed)
    for c in rows:
        if part == "T" and (t, c) in CHAR_DEFAULT:
            rows[c] = (rows[c][0], "CHAR_DEFAULT")
    end = max((o + WIDTH[k] for o, k in rows.values()), default=0)
    for c in sorted(set(carried) - set(rows)):
        kind = "CHAR_DEFAULT" if part == "T" and (t, c) in CHAR_DEFAULT else kinds[c]
        rows[c] = (end, kind)
        end += WIDTH[kind]
    assert set(rows) == set(carried), (part, t)
    return rows


def check(part, t, rows):
    taken = {}
    for c, (o, k) in rows.items():
        for b in range(o, o + WIDTH[k]):
            assert b not in taken, f"{part}{t}: {c} overlaps {taken[b]} at byte {b}"
            taken[b] = c


def build():
    qk = code_kinds("Q", [Q_BASIC] + list(Q_OWN_HEADER.values()) + list(FIXED_Q.values()),
                    NUMERIC_Q, KNOWN_Q)
    tk = code_kinds("T", [T_STANDARD] + list(FIXED_T.values()), NUMERIC_T, KNOWN_T)
    layouts = {}
    q_basic = place("Q", 1, parse(CARRIED[("Q", 1)]), Q_BASIC, {}, qk)
    for t in range(1, 28):
        carried = parse(CARRIED[("Q", t)])
        if t == 1 or t in Q_EXTENDS_BASIC:
            base = q_basic
        else:
            base = Q_OWN_HEADER.get(t, Q_HEADER)
        layouts[("Q", t)] = place("Q", t, carried, base, FIXED_Q.get(t, {}), qk)
    t_basic = place("T", 1, parse(CARRIED[("T", 1)]), T_STANDARD, {}, tk)
    for t in range(1, 77):
        carried = parse(CARRIED[("T", t)])
        base = t_basic if t == 1 or t in T_EXTENDS_BASIC else T_STANDARD
        layouts[("T", t)] = place("T", t, carried, base, FIXED_T.get(t, {}), tk)
    for (p, t), rows in layouts.items():
        check(p, t, rows)
        # A type that extends another keeps the other's places.
        if (p == "Q" and t in Q_EXTENDS_BASIC) or (p == "T" and t in T_EXTENDS_BASIC):
            basic = q_basic if p == "Q" else t_basic
            assert all(rows[c][0] == o for c, (o, _) in basic.items() if c in rows), (p, t)
    for part in "QT":
        counts = {}
        for (p, _), rows in layouts.items():
            if p == part:
                for _, k in rows.values():
                    counts[k] = counts.get(k, 0) + 1
        assert counts == TOTALS[part], (part, counts)
    return layouts


def main():
    # --check FILE: fail when FILE is not what this generator writes.
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        out = io.StringIO()
        write(out)
        with open(sys.argv[2], encoding="utf-8") as f:
            if f.read() != out.getvalue():
                sys.exit(f"{sys.argv[2]} is not this generator's output: run\n"
                         f"    python3 sdk/quote_layout_gen.py > sdk/quote_layout.def")
        return
    write(sys.stdout)


def write(out):
    layouts = build()
    out.write("// Generated by quote_layout_gen.py: edit the generator, not this file.\n")
    out.write("//\n")
    out.write("// One row per field: QUOTE_FIELD(part, type, code, offset, kind, name), part QUOTE or TICK,\n")
    out.write("// offset in bytes from the start of the part, name a string (\"\" for a field known by\n")
    out.write("// its code alone). A part type's size is the end of its last field. Define QUOTE_FIELD\n")
    out.write("// before including; it is undefined at the end.\n\n")
    out.write("#ifndef QUOTE_FIELD\n")
    out.write('#error "define QUOTE_FIELD(part, type, code, offset, kind, name) before including quote_layout.def"\n')
    out.write("#endif\n")
    for (p, t), rows in layouts.items():
        size = max(o + WIDTH[k] for o, k in rows.values())
        name = "Quote" if p == "Q" else "Tick"
        out.write(f"\n// {name} part type {t}: {len(rows)} fields, {size} bytes\n")
        for c, (o, k) in sorted(rows.items(), key=lambda r: (r[1][0], r[0])):
            label = NAMES[p].get(c, "")
            out.write(f"QUOTE_FIELD({'QUOTE' if p == 'Q' else 'TICK'}, {t}, {c}, {o}, {k}, \"{label}\")\n")
    out.write("\n#undef QUOTE_FIELD\n")


if __name__ == "__main__":
    main()
