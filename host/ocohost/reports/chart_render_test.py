#!/usr/bin/env python3
"""Renders ocohost's charts with a real SVG renderer (rsvg-convert) and checks that each render
succeeds and shows a chart, not a blank page. The bundled sessions are drawn, and two made here
from the default one: an hour of ticks a second apart, and a week of trading days, so that both
ends of the time axis get looked at. The PNGs stay in the artifacts folder for people to see.

    chart_render_test.py OCOHOST RSVG_CONVERT EXAMPLES_DIR ARTIFACTS_DIR
"""

import datetime
import pathlib
import random
import re
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[0], header[1], header[2], header[3]
    if depth != 8 or colour not in (2, 6):
        raise ValueError(f"PNG of depth {depth}, colour type {colour}")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = prev[i]
            corner = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        if bpp == 3:
            line = bytearray(b for px in zip(line[0::3], line[1::3], line[2::3], [255] * width)
                             for b in px)
        rows.append(bytes(line))
        prev = line if bpp == 4 else bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
    return width, height, rows


def check_png(path, svg_text):
    """Problems with a rendered chart: its size, and whether it shows the price path."""
    width, height, rows = read_png(path)
    m = re.search(r'<svg[^>]* width="(\d+)" height="(\d+)"', svg_text)
    problems = []
    if m and (width, height) != (int(m.group(1)), int(m.group(2))):
        problems.append(f"rendered {width}x{height}, the chart says {m.group(1)}x{m.group(2)}")
    inked = path_blue = 0
    colours = set()
    for row in rows:
        for x in range(0, width * 4, 4):
            r, g, b, a = row[x : x + 4]
            if a and (r, g, b) != (255, 255, 255):
                inked += 1
                colours.add((r >> 4, g >> 4, b >> 4))
                if b > 150 and r < 80 and 60 < g < 130:
                    path_blue += 1
    if inked < width * height * 0.03:
        problems.append(f"almost blank: {inked} of {width * height} pixels inked")
    if path_blue < 300:
        problems.append(f"no price path: {path_blue} pixels of its colour")
    if len(colours) < 12:
        problems.append(f"only {len(colours)} colours")
    return problems


def made_session(examples, folder, name, days, start, seconds, step):
    """A copy of the default session over a walk of its own: days trading days from date start,
    ticks every step seconds for seconds after 09:00. Price 1 lies just above the walk's high of
    its first 40 %, so that it fires later if the walk goes there; Price 2 below its low."""
    rng = random.Random(days * 1000 + seconds)
    price, day, rows = 10200, datetime.date.fromisoformat(start), []
    for _ in range(days):
        while day.weekday() >= 5:
            day += datetime.timedelta(days=1)
        for t in range(0, seconds, step):
            if rng.random() < 0.05:
                price = max(10000, price + rng.choice((-50, 50)))
            clock = datetime.datetime.combine(day, datetime.time(9)) + datetime.timedelta(seconds=t)
            rows.append((clock, price))
        day += datetime.timedelta(days=1)
    price1 = max(p for _, p in rows[: len(rows) * 2 // 5]) + 50
    price2 = min(p for _, p in rows) - 100
    (folder / f"{name}.csv").write_text(
        "".join(f"{c:%Y-%m-%d,%H:%M:%S},8888.TW,{p // 100}.{p % 100:02d}\n" for c, p in rows))
    text = (examples / "default.toml").read_text(encoding="utf-8")
    text = text.replace('"default_ticks.csv"', f'"{name}.csv"')
    text = re.sub(r'title = ".*"', f'title = "{name}: the default condition over {days} day(s)"',
                  text, count=1)
    text = text.replace('price1 = "101.5"', f'price1 = "{price1 / 100:g}"')
    text = text.replace('price2 = "96"', f'price2 = "{price2 / 100:g}"')
    session = folder / f"{name}.toml"
    session.write_text(text, encoding="utf-8")
    return session


def main():
    ocohost, rsvg, examples, artifacts = sys.argv[1:5]
    examples, artifacts = pathlib.Path(examples), pathlib.Path(artifacts)
    artifacts.mkdir(parents=True, exist_ok=True)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        sessions = sorted(examples.glob("*.toml"))
        sessions.append(made_session(examples, tmp, "one_hour", 1, "2024-01-08", 3600, 1))
        sessions.append(made_session(examples, tmp, "one_week", 5, "2024-01-08", 16200, 6))
        for session in sessions:
            svg = tmp / f"{session.stem}.svg"
            png = artifacts / f"chart_{session.stem}.png"
            run = subprocess.run([ocohost, str(session), "--quiet", "--no-progress", "--seed", "1",
                                  "--svg", str(svg)], capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f"{session.name}: ocohost exited {run.returncode}: {run.stderr}")
                continue
            try:
                render = subprocess.run([rsvg, "-o", str(png), str(svg)], capture_output=True,
                                        text=True)
            except FileNotFoundError:
                print(f"{rsvg} not found: scripts/setup installs it (librsvg2-bin)")
                return 1
            if render.returncode != 0:
                failures.append(f"{session.name}: rsvg-convert exited {render.returncode}: "
                                f"{render.stderr}")
                continue
            problems = check_png(png, svg.read_text(encoding="utf-8"))
            failures += [f"{session.name}: {p}" for p in problems]
            print(f"{png}: {'ok' if not problems else 'FAILED'}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
