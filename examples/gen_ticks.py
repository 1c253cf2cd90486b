#!/usr/bin/env python3
"""Writes tick files for ocohost sessions: a seeded random walk on each symbol's tick ladder,
inside the symbol's trading windows, so that every run with the same settings gives the same file.

    examples/gen_ticks.py                      the bundled sessions' own tick files
    examples/gen_ticks.py my.toml              a tick file for any session (to its "ticks")
    examples/gen_ticks.py my.toml --seed 7 --days 5 --per-minute 30 --volatility 2 \\
        --start 2330.TW=580 --out days/      five daily files in days/

For a session of its own the walk starts each symbol at --start, or else the trigger symbol
midway between Price 1 and Price 2 (of its first condition) and any other symbol at its order's
price, or 100; it moves each symbol's price by about --volatility ladder ticks per tick
(Gaussian, rounded), --drift ticks per tick on average, with --per-minute ticks of each symbol
per minute of its trading windows (gaps drawn at random), on --days weekdays from --date. Symbols
without trading windows never trade and get no ticks. --out names a file, or a folder (ending in
"/", existing, or a name without a suffix such as "days") for one file per day; without it the
session's "ticks" says where (a folder there gets daily files too).

The bundled sessions keep their own settings (below) so that their committed files stay as they
are; --count makes a longer walk of a bundled session for timing a replay (not committed): on
weekdays, its price drawn back towards the open once past the committed ticks. Into a folder of
daily files, or with any of the walk's settings above given, a bundled session is walked as any
other (as with --own-walk). A walk keeps one row of any that would repeat another of its second
field for field. --walk 1 makes the walks of the first version instead (weekends, repeated rows,
a drift that never turns), so that the benchmarks' inputs stay byte for byte what they were.
"""

import argparse
import datetime
import math
import pathlib
import random
import sys
import tomllib

HERE = pathlib.Path(__file__).resolve().parent

# Per bundled session: the seed, the day, when the walk starts, how many ticks, the mean gap
# between two ticks in seconds, and for each symbol its opening price and its drift (ticks per
# step, on average; negative falls).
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


def fail(message):
    sys.exit(f"gen_ticks: {message}")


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
    text = str(text).strip()
    sign = -1 if text.startswith("-") else 1
    whole, _, frac = text.lstrip("+-").partition(".")
    frac = (frac + "0" * decimals)[:decimals]
    return sign * (int(whole or "0") * 10**decimals + (int(frac) if decimals else 0))


def price_text(raw, decimals):
    if decimals == 0:
        return str(raw)
    sign = "-" if raw < 0 else ""
    raw = abs(raw)
    return f"{sign}{raw // 10**decimals}.{raw % 10**decimals:0{decimals}d}"


class Walker:
    """One symbol's price, stepped on its own ladder."""

    def __init__(self, symbol, ladders, raw):
        self.symbol = symbol
        self.ladder = ladders.get(symbol.get("ladder"))
        decimals = symbol["decimals"]
        self.scale = 10 ** (decimals - (self.ladder["decimals"] if self.ladder else decimals))
        self.raw = raw
        self.windows = windows_of(symbol)

    def step(self, ticks):
        for _ in range(abs(ticks)):
            up = ticks > 0
            if self.ladder:
                units = self.raw // self.scale
                size = ladder_tick(self.ladder, units, up) * self.scale
            else:
                size = 1
            if not up and self.raw - size <= 0:
                break  # a walk that reaches zero stays above it
            self.raw += size if up else -size

    def text(self):
        return price_text(self.raw, self.symbol["decimals"])


def target_of(session_path, session, out_path):
    """Where the ticks go, and whether as one file per day."""
    if out_path:
        path = pathlib.Path(out_path)
        # A name without a suffix ("days") is a folder as "days/" is, unless it is a file already.
        return path, out_path.endswith("/") or path.is_dir() or (not path.suffix and not path.is_file())
    ticks = session["ticks"]
    if isinstance(ticks, list):
        if len(ticks) != 1:
            fail("the session names several tick files; say which with --out")
        ticks = ticks[0]
    path = session_path.parent / ticks
    return path, ticks.endswith("/") or path.is_dir()


def write(target, daily, days):
    """days: a list of (date, lines) in order."""
    if daily:
        target.mkdir(parents=True, exist_ok=True)
        for day, lines in days:
            path = target / f"{day.isoformat()}.csv"
            path.write_text("\n".join(["date,time,symbol,price"] + lines) + "\n", encoding="utf-8")
        count = sum(len(lines) for _, lines in days)
        print(f"gen_ticks: {count} ticks in {len(days)} daily files -> {target}")
    else:
        lines = [line for _, day_lines in days for line in day_lines]
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text("\n".join(["date,time,symbol,price"] + lines) + "\n", encoding="utf-8")
        print(f"gen_ticks: {len(lines)} ticks -> {target}")


def next_day(day, version):
    """The day after day; from version 2 on, the next weekday."""
    day += datetime.timedelta(days=1)
    while version >= 2 and day.weekday() >= 5:
        day += datetime.timedelta(days=1)
    return day


def drift_at(settings, walker, opened, index, committed, version):
    """The drift of the index-th tick: the committed ticks' own, then (version 2) a pull back
    towards the open that grows with the distance, so a long walk stays near its start."""
    if version < 2 or index < committed:
        return settings["drift"]
    return max(-0.2, min(0.2, -2.0 * math.log(walker.raw / opened)))


def generate_bundled(session_path, session, walk, count, out_path, version):
    """The bundled sessions' walk, exactly as their committed files were made."""
    ladders = session.get("ladders", {})
    symbols = {s["id"]: s for s in session["symbols"]}
    rng = random.Random(walk["seed"])
    states = {}
    for sid, settings in walk["symbols"].items():
        walker = Walker(symbols[sid], ladders, raw_of(settings["open"], symbols[sid]["decimals"]))
        states[sid] = (walker, settings, walker.raw)
    day = datetime.date.fromisoformat(walk["date"])
    h, m, s = map(int, walk["start"].split(":"))
    second = h * 3600 + m * 60 + s
    total = count if count is not None else walk["count"]
    ids = list(states)
    lines = []
    while len(lines) < total:
        second += max(1, round(rng.expovariate(1.0 / walk["gap"])))
        if second >= 24 * 3600:
            second -= 24 * 3600
            day = next_day(day, version)
        sid = ids[rng.randrange(len(ids))]
        walker, settings, opened = states[sid]
        drift = drift_at(settings, walker, opened, len(lines), walk["count"], version)
        if not in_windows(walker.windows, second):
            # Jump to the next window's start rather than walk through the night.
            starts = [a for a, _ in walker.windows if a > second]
            if starts:
                second = min(starts)
            else:
                second = min(a for a, _ in walker.windows)
                day = next_day(day, version)
            continue
        step = rng.choices((-1, 0, 1), weights=(1.0 - drift, 1.0, 1.0 + drift))[0]
        if step and walker.ladder:
            units = walker.raw // walker.scale
            walker.raw += step * ladder_tick(walker.ladder, units, step > 0) * walker.scale
        elif step:
            walker.raw += step
        hh, mm, ss = second // 3600, second // 60 % 60, second % 60
        lines.append(f"{day.isoformat()},{hh:02d}:{mm:02d}:{ss:02d},{sid},{walker.text()}")
    target, daily = target_of(session_path, session, out_path)
    if daily:
        fail("a bundled session's walk writes one file; give --out FILE")
    write(target, False, [(None, lines)])


def conditions_of(session):
    """The (order, panel) of every condition, the top-level tables filling what each leaves out."""
    order, panel = session.get("order", {}), session.get("panel", {})
    conditions = session.get("condition", [])
    if not conditions:
        return [(order, panel)]
    return [({**order, **c.get("order", {})}, {**panel, **c.get("panel", {})}) for c in conditions]


def trigger_of(session, order, panel):
    """The id of the symbol whose quotes decide a condition."""
    if not panel.get("own_trigger"):
        return order.get("symbol")
    if "trigger_search" in panel:
        return panel["trigger_search"]
    typed = str(panel.get("trigger", "")).strip().lower()
    for symbol in session["symbols"]:
        code = symbol.get("code", symbol["id"].rpartition(".")[0])
        if typed in (symbol["id"].lower(), code.lower()):
            return symbol["id"]
    return None


def start_prices(session, given):
    """Each symbol's first price, as a text."""
    starts = {}
    for order, panel in reversed(conditions_of(session)):
        trigger = trigger_of(session, order, panel)
        try:
            mid = (float(panel["price1"]) + float(panel["price2"])) / 2
            if trigger:
                starts[trigger] = f"{mid:.6f}"
        except (KeyError, ValueError):
            pass
        if "price" in order and order.get("symbol") and order["symbol"] not in starts:
            starts[order["symbol"]] = str(order["price"])
    for text in given:
        sid, sep, price = text.partition("=")
        if not sep:
            fail(f"--start {text}: write SYMBOL=PRICE")
        starts[sid] = price
    return starts


def on_ladder(walker, raw):
    """raw moved down to a price the ladder has (whole ticks from the row's start)."""
    if not walker.ladder or walker.ladder.get("fixed_tick"):
        unit = walker.scale * (walker.ladder.get("fixed_tick", 1) if walker.ladder else 1)
        return raw - raw % unit
    units = raw // walker.scale
    for row in walker.ladder["rows"]:
        if row["from"] <= units < row.get("to", 0x7FFFFFFF):
            units -= (units - row["from"]) % row["tick"]
            break
    return units * walker.scale


def generate_any(session_path, session, args):
    symbols = session.get("symbols", [])
    ladders = session.get("ladders", {})
    known = {s["id"] for s in symbols}
    starts = start_prices(session, args.start or [])
    for sid in starts:
        if sid not in known:
            fail(f"--start: the session has no symbol {sid}")
    rng = random.Random(args.seed)
    walkers = []
    for symbol in symbols:
        if not symbol.get("windows"):
            continue
        decimals = symbol["decimals"]
        walker = Walker(symbol, ladders, 0)
        try:
            raw = raw_of(starts.get(symbol["id"], "100"), decimals + 6) // 10**6
        except ValueError:
            fail(f"--start: {starts[symbol['id']]} is no price")
        walker.raw = max(on_ladder(walker, raw), 1)
        walkers.append(walker)
    if not walkers:
        fail(f"{session_path.name}: no symbol has trading windows, so none trades")
    day = datetime.date.fromisoformat(args.date)
    days = []
    rate = args.per_minute / 60.0
    while len(days) < args.days:
        if day.weekday() < 5:
            rows = []
            for index, walker in enumerate(walkers):
                for a, b in walker.windows:
                    t = float(a)
                    while True:
                        t += rng.expovariate(rate)
                        if t > b:
                            break
                        step = round(rng.gauss(args.drift, args.volatility))
                        walker.step(step)
                        rows.append((int(t), index, walker.text()))
            rows.sort(key=lambda row: (row[0], row[1]))
            if args.walk >= 2:
                # Two ticks of one price in one second would be one row twice over.
                rows = list(dict.fromkeys(rows))
            lines = [f"{day.isoformat()},{t // 3600:02d}:{t // 60 % 60:02d}:{t % 60:02d},"
                     f"{walkers[i].symbol['id']},{text}" for t, i, text in rows]
            days.append((day, lines))
        day += datetime.timedelta(days=1)
    target, daily = target_of(session_path, session, args.out)
    for name in WALKS:
        bundled = tomllib.loads((HERE / name).read_text(encoding="utf-8"))["ticks"]
        if not args.out and target.resolve() == (HERE / bundled).resolve():
            fail(f"{target} is the tick file of the bundled {name}; give --out")
    write(target, daily, days)


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0], formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog=__doc__.split("\n\n", 2)[2])
    parser.add_argument("sessions", nargs="*", help="session files (default: the bundled ones)")
    parser.add_argument("--out", help="write here instead of the session's tick file")
    parser.add_argument("--count", type=int, help="bundled sessions: ticks instead of their own")
    parser.add_argument("--seed", type=int, help="the walk's seed (1)")
    parser.add_argument("--date", help="the first day (2024-01-02)")
    parser.add_argument("--days", type=int, help="weekdays to walk (1)")
    parser.add_argument("--per-minute", type=float,
                        help="ticks of each symbol per minute of its windows (20)")
    parser.add_argument("--volatility", type=float,
                        help="ladder ticks a price moves per tick, standard deviation (1)")
    parser.add_argument("--drift", type=float,
                        help="ladder ticks a price moves per tick, on average (0)")
    parser.add_argument("--start", action="append", metavar="SYMBOL=PRICE",
                        help="a symbol's first price (any number of times)")
    parser.add_argument("--own-walk", action="store_true",
                        help="walk a bundled session with the settings above, not its own")
    parser.add_argument("--walk", type=int, choices=(1, 2), default=2,
                        help="1: the first version's walk, for inputs made before (2)")
    args = parser.parse_args()
    # Which of the walk's settings were given: a bundled session walks its own settings only
    # when none was.
    walk_options = {"seed": 1, "date": "2024-01-02", "days": 1, "per_minute": 20.0,
                    "volatility": 1.0, "drift": 0.0, "start": None}
    given = [name for name in walk_options if getattr(args, name) is not None]
    for name, default in walk_options.items():
        if getattr(args, name) is None:
            setattr(args, name, default)
    if args.seed < 0:
        fail(f"--seed {args.seed}: give a number from 0")
    if args.days < 1 or args.per_minute <= 0 or args.volatility < 0:
        fail("--days and --per-minute must be above 0, --volatility not below 0")
    try:
        datetime.date.fromisoformat(args.date)
    except ValueError:
        fail(f"--date {args.date}: write YYYY-MM-DD")
    sessions = [pathlib.Path(p) for p in args.sessions] or [HERE / name for name in WALKS]
    if args.out and len(sessions) != 1:
        fail("--out takes one session")
    for path in sessions:
        path = path.resolve()
        try:
            session = tomllib.loads(path.read_text(encoding="utf-8"))
        except (OSError, tomllib.TOMLDecodeError) as e:
            fail(f"{path}: {e}")
        if "ticks" not in session or "symbols" not in session:
            fail(f"{path}: not a session (no ticks or symbols)")
        own = args.own_walk or (given and args.count is None)
        walk = WALKS.get(path.name) if path.parent == HERE and not own else None
        # The bundled walk is one file of its own; daily files are walked with the settings.
        if walk is not None and args.out and target_of(path, session, args.out)[1]:
            walk = None
        if walk is not None:
            generate_bundled(path, session, walk, args.count, args.out, args.walk)
        elif args.count is not None:
            fail("--count is for the bundled sessions; use --days and --per-minute")
        else:
            generate_any(path, session, args)


if __name__ == "__main__":
    main()
