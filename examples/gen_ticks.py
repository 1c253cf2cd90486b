#!/usr/bin/env python3
"""Writes the tick files of the bundled sessions: a seeded random walk on each symbol's tick
ladder, inside the symbol's trading windows, so that every run gives the same file.

    examples/gen_ticks.py                      all bundled sessions
    examples/gen_ticks.py examples/default.toml
    examples/gen_ticks.py examples/default.toml --count 1000000 --out /tmp/million.csv

The session file gives the symbols, their decimals, ladders and windows; the walk's own settings
(seed, opening prices, drift, pace) are below, per session. --count makes a longer walk of the
same session for timing a replay; such files are not committed.
"""

import argparse
import datetime
import pathlib
import random
import sys
import tomllib

HERE = pathlib.Path(__file__).resolve().parent

# Per session: the seed, the day, when the walk starts, how many ticks, the mean gap between two
# ticks in seconds, and for each symbol its opening price and its drift (ticks per step, on
# average; negative falls).
WALKS = {
    "default.toml": {
        "seed": 4,
        "date": "2024-01-02",
        "start": "09:00:00",
        "count": 2400,
        "gap": 3.0,
        "symbols": {"8888.TW": {"open": "98.00", "drift": 0.03}},
    },
    "own_trigger.toml": {
        "seed": 6,
        "date": "2024-01-03",
        "start": "09:00:00",
        "count": 3000,
        "gap": 2.0,
        "symbols": {
            "IXF.TF": {"open": "17500", "drift": 0.08},
            "8888.TW": {"open": "99.00", "drift": 0.0},
        },
    },
    "price2.toml": {
        "seed": 13,
        "date": "2024-01-04",
        "start": "08:45:00",
        "count": 2000,
        "gap": 2.0,
        "symbols": {"IXF.TF": {"open": "17520", "drift": -0.07}},
    },
}


def ladder_tick(ladder, units, up):
    """The tick, in ladder units, for a step from units; as the host kit steps it."""
    if ladder.get("fixed_tick", 0):
        return ladder["fixed_tick"]
    rows = ladder["rows"]
    for row in rows:
        lower, upper = row["from"], row.get("to", 0x7FFFFFFF)
        inside = lower <= units < upper if up else lower < units <= upper
        if inside:
            return row["tick"]
    return rows[0]["tick"] if units < rows[0]["from"] else rows[-1]["tick"]


def windows_of(symbol):
    """The trading windows as (start, end) seconds of the day."""
    out = []
    for text in symbol.get("windows", []):
        start, end = text.split("-")
        h1, m1 = map(int, start.split(":"))
        h2, m2 = map(int, end.split(":"))
        out.append((h1 * 3600 + m1 * 60, h2 * 3600 + m2 * 60))
    return out


def in_windows(windows, second):
    return any(a <= second <= b for a, b in windows)


def raw_of(text, decimals):
    whole, _, frac = text.partition(".")
    frac = (frac + "0" * decimals)[:decimals]
    return int(whole) * 10**decimals + (int(frac) if decimals else 0)


def price_text(raw, decimals):
    if decimals == 0:
        return str(raw)
    sign = "-" if raw < 0 else ""
    raw = abs(raw)
    return f"{sign}{raw // 10**decimals}.{raw % 10**decimals:0{decimals}d}"


def generate(session_path, count=None, out_path=None):
    session_path = pathlib.Path(session_path).resolve()
    walk = WALKS.get(session_path.name)
    if walk is None:
        sys.exit(f"gen_ticks: no walk settings for {session_path.name}")
    session = tomllib.loads(session_path.read_text(encoding="utf-8"))
    ladders = session.get("ladders", {})
    symbols = {s["id"]: s for s in session["symbols"]}
    rng = random.Random(walk["seed"])
    states = {}
    for sid, settings in walk["symbols"].items():
        symbol = symbols[sid]
        ladder = ladders.get(symbol.get("ladder"))
        scale = 10 ** (symbol["decimals"] - (ladder["decimals"] if ladder else symbol["decimals"]))
        states[sid] = {
            "symbol": symbol,
            "ladder": ladder,
            "scale": scale,  # raw units per ladder unit
            "raw": raw_of(settings["open"], symbol["decimals"]),
            "drift": settings["drift"],
            "windows": windows_of(symbol),
        }
    day = datetime.date.fromisoformat(walk["date"])
    h, m, s = map(int, walk["start"].split(":"))
    second = h * 3600 + m * 60 + s
    total = count if count is not None else walk["count"]
    ids = list(states)
    lines = ["date,time,symbol,price"]
    written = 0
    while written < total:
        second += max(1, round(rng.expovariate(1.0 / walk["gap"])))
        if second >= 24 * 3600:
            second -= 24 * 3600
            day += datetime.timedelta(days=1)
        sid = ids[rng.randrange(len(ids))]
        state = states[sid]
        if not in_windows(state["windows"], second):
            # Jump to the next window's start rather than walk through the night.
            starts = [a for a, _ in state["windows"] if a > second]
            if starts:
                second = min(starts)
            else:
                second = min(a for a, _ in state["windows"])
                day += datetime.timedelta(days=1)
            continue
        step = rng.choices((-1, 0, 1), weights=(1.0 - state["drift"], 1.0, 1.0 + state["drift"]))[0]
        if step and state["ladder"]:
            units = state["raw"] // state["scale"]
            state["raw"] += step * ladder_tick(state["ladder"], units, step > 0) * state["scale"]
        elif step:
            state["raw"] += step
        hh, mm, ss = second // 3600, second // 60 % 60, second % 60
        lines.append(f"{day.isoformat()},{hh:02d}:{mm:02d}:{ss:02d},{sid},"
                     f"{price_text(state['raw'], state['symbol']['decimals'])}")
        written += 1
    target = pathlib.Path(out_path) if out_path else session_path.parent / session["ticks"]
    target.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"gen_ticks: {written} ticks -> {target}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("sessions", nargs="*", help="session files (default: the bundled ones)")
    parser.add_argument("--count", type=int, help="ticks to write instead of the session's own")
    parser.add_argument("--out", help="write here instead of the session's tick file")
    args = parser.parse_args()
    sessions = args.sessions or [HERE / name for name in WALKS]
    if args.out and len(sessions) != 1:
        sys.exit("gen_ticks: --out takes one session")
    for path in sessions:
        generate(path, args.count, args.out)


if __name__ == "__main__":
    main()
