#!/usr/bin/env python3
"""embed_text.py IN OUT NAME VERSION: a C++ source defining `const char* NAME()` that answers the
bytes of IN (refused when they could not stand inside an HTML <script>), and `const char* NAME##Version()` answering VERSION, in namespace ocohost.

The text goes in as raw string literals cut before ASCII bytes, so that no UTF-8 sequence is split
and no literal runs past what every compiler takes.
"""
import sys

CHUNK = 16000


def main():
    src, out, name, version = sys.argv[1:5]
    data = open(src, "rb").read()
    # The page puts the text inside <script>: these would end it or change how it is parsed.
    for bad in (b"</script", b"<!--", b"<script"):
        if bad in data.lower():
            sys.exit("%s holds %r: it cannot go inline in a page" % (src, bad.decode()))
    delim = "oco"
    while (")" + delim + '"').encode() in data:
        delim += "x"
    pieces, at = [], 0
    while at < len(data):
        end = min(at + CHUNK, len(data))
        while end < len(data) and data[end] >= 0x80:
            end += 1
        pieces.append(data[at:end])
        at = end
    with open(out, "wb") as f:
        f.write(b"// Made by embed_text.py from the package's file; not edited by hand.\n")
        f.write(b"namespace ocohost {\n")
        f.write(("const char* %s() {\n  return\n" % name).encode())
        for piece in pieces:
            f.write(("      R\"%s(" % delim).encode() + piece + (")%s\"\n" % delim).encode())
        f.write(b"      ;\n}\n")
        f.write(('const char* %sVersion() { return "%s"; }\n' % (name, version)).encode())
        f.write(b"}  // namespace ocohost\n")


if __name__ == "__main__":
    main()
