#!/usr/bin/env python3
"""Turns the string table source (UTF-8, one `id<TAB>text` line per string) into the plug-in's
resources.

  gen_resources.py rc       SOURCE BITMAP OUT.rc     win32 resource script, kept in UTF-8
  gen_resources.py native   SOURCE BITMAP OUT.cpp    native table, texts as CP950 bytes
  gen_resources.py expected SOURCE OUT.inc           CP950 bytes per id, for tests
  gen_resources.py check    SOURCE REFERENCE BITMAP  source equals the reference list and the
                                                     committed bitmap equals the script's output

Texts may hold the escapes \\r, \\n, \\t and \\\\. CP950 conversion goes through iconv, so a
character that code page 950 cannot hold fails the build instead of turning into "?".
"""
import os
import subprocess
import sys
import tempfile

BITMAP_ID = 5131
ESCAPES = {"r": "\r", "n": "\n", "t": "\t", "\\": "\\"}


def fail(msg):
    sys.stderr.write("gen_resources: %s\n" % msg)
    sys.exit(1)


def read_source(path):
    """[(id, raw text with escapes as written)], in file order; ids must be unique."""
    rows = []
    seen = set()
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        fail("%s: not UTF-8 (%s)" % (path, e))
    for n, line in enumerate(text.split("\n"), 1):
        if line == "":
            continue
        if line.endswith("\r"):
            fail("%s:%d: CR in line ending" % (path, n))
        key, sep, raw = line.partition("\t")
        if not sep or not key.isdigit():
            fail("%s:%d: expected id<TAB>text" % (path, n))
        sid = int(key)
        if sid in seen:
            fail("%s:%d: id %d twice" % (path, n, sid))
        seen.add(sid)
        unescape(raw, "%s:%d" % (path, n))
        rows.append((sid, raw))
    return rows


def unescape(raw, where):
    out = []
    i = 0
    while i < len(raw):
        c = raw[i]
        if c == "\\":
            if i + 1 >= len(raw) or raw[i + 1] not in ESCAPES:
                fail("%s: unknown escape in %r" % (where, raw))
            out.append(ESCAPES[raw[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def to_cp950(text):
    r = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP950"], input=text.encode("utf-8"), capture_output=True)
    if r.returncode != 0:
        fail("iconv cannot convert %r to CP950: %s" % (text, r.stderr.decode(errors="replace").strip()))
    return r.stdout


def c_bytes(data):
    """A C string literal for arbitrary bytes; octal escapes cannot swallow the next character."""
    out = []
    for b in data:
        if 0x20 <= b < 0x7F and b not in (0x22, 0x5C, 0x3F):
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def write_if_changed(path, content):
    # Keeps the output's time stamp when nothing changed, so dependents are not rebuilt.
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == content:
                return
    with open(path, "wb") as f:
        f.write(content)


def gen_rc(source, bitmap, out):
    # Tagged Traditional Chinese (Taiwan), the language of the texts: LANG_CHINESE,
    # SUBLANG_CHINESE_TRADITIONAL. A module with one language loads it under every user language.
    lines = ["// Generated from %s; do not edit." % os.path.basename(source), "#pragma code_page(65001)", "",
             "LANGUAGE 0x04, 0x01", "", "STRINGTABLE", "BEGIN"]
    for sid, raw in read_source(source):
        # The resource compiler reads the same backslash escapes; only quotes need doubling.
        lines.append('  %d, "%s"' % (sid, raw.replace('"', '""')))
    lines += ["END", "", '%d BITMAP "%s"' % (BITMAP_ID, os.path.abspath(bitmap).replace("\\", "/")), ""]
    write_if_changed(out, "\n".join(lines).encode("utf-8"))


def gen_native(source, bitmap, out):
    rows = [(sid, to_cp950(unescape(raw, source))) for sid, raw in read_source(source)]
    with open(bitmap, "rb") as f:
        bmp = f.read()
    lines = ["// Generated from %s; do not edit." % os.path.basename(source),
             '#include "src/resources/resource_table.h"', "",
             "namespace {", "", "const AFX_STRING_RESOURCE kStrings[] = {"]
    for sid, data in rows:
        lines.append("    {%d, %s, %d}," % (sid, c_bytes(data), len(data)))
    lines += ["};", "", "// The whole .bmp file, headers included.", "const unsigned char kBitmap%d[] = {" % BITMAP_ID]
    for i in range(0, len(bmp), 16):
        lines.append("    " + " ".join("0x%02x," % b for b in bmp[i:i + 16]))
    lines += ["};", "", "const AFX_BINARY_RESOURCE kBitmaps[] = {",
              "    {%d, kBitmap%d, sizeof(kBitmap%d)}," % (BITMAP_ID, BITMAP_ID, BITMAP_ID), "};", "",
              "}  // namespace", "",
              "const AFX_RESOURCE_TABLE g_ocoResourceTable = {kStrings, %d, kBitmaps, 1};" % len(rows), ""]
    write_if_changed(out, "\n".join(lines).encode("ascii"))


def gen_expected(source, out):
    lines = ["// Generated from %s; do not edit. OCO_EXPECTED_STRING(id, CP950 bytes)" % os.path.basename(source)]
    for sid, raw in read_source(source):
        lines.append("OCO_EXPECTED_STRING(%d, %s)" % (sid, c_bytes(to_cp950(unescape(raw, source)))))
    write_if_changed(out, ("\n".join(lines) + "\n").encode("ascii"))


def check(source, reference, bitmap):
    ok = True
    src = read_source(source)
    ref = read_source(reference)
    if src != ref:
        ok = False
        a, b = dict(src), dict(ref)
        for sid in sorted(set(a) | set(b)):
            if a.get(sid) != b.get(sid):
                sys.stderr.write("id %d: source %r, reference %r\n" % (sid, a.get(sid), b.get(sid)))
        if [s for s, _ in src] != [s for s, _ in ref] and dict(src) == dict(ref):
            sys.stderr.write("ids stand in a different order\n")
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_search_bitmap
    with open(bitmap, "rb") as f:
        if f.read() != make_search_bitmap.bitmap_bytes():
            ok = False
            sys.stderr.write("%s differs from what make_search_bitmap.py writes\n" % bitmap)
    print("resources: %d strings checked, bitmap %s" % (len(src), "ok" if ok else "differs"))
    return 0 if ok else 1


def main(argv):
    if len(argv) == 5 and argv[1] == "rc":
        gen_rc(argv[2], argv[3], argv[4])
    elif len(argv) == 5 and argv[1] == "native":
        gen_native(argv[2], argv[3], argv[4])
    elif len(argv) == 4 and argv[1] == "expected":
        gen_expected(argv[2], argv[3])
    elif len(argv) == 5 and argv[1] == "check":
        return check(argv[2], argv[3], argv[4])
    else:
        fail(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
