#!/usr/bin/env python3
"""stream_ticks keeps the promises the long replay bench rests on: weekdays inside the windows,
times that never go back, no row repeating another of its moment, prices of the symbol's decimals
on the walk's steps and inside its band, one crossing of the price that fires; the same bytes for
the same seed; and its rows fire the default session in ocohost without a warning.

    stream_ticks_test.py STREAM_TICKS OCOHOST SESSION
"""

import datetime
import subprocess
import sys

DEFAULT = ["--symbol", "8888.TW", "--decimals", "2", "--windows", "09:00-13:30", "--start", "98.50",
           "--cross", "101.50", "--step", "0.50"]

# (what, rows, arguments)
CASES = [
    ("the bench's walk: one row a moment, 3 s apart", 20000, DEFAULT + ["--gap", "3",
                                                                        "--per-second", "1"]),
    ("several rows a second", 20000, DEFAULT),
    ("the most rows a second, so that the band must widen", 20000, DEFAULT + ["--per-second",
                                                                              "32"]),
    ("two windows, long gaps, a Friday start, no decimals", 3000,
     ["--symbol", "X.TF", "--decimals", "0", "--windows", "13:00-13:45,08:45-12:00", "--start",
      "17400", "--cross", "17500", "--step", "5", "--gap", "120", "--per-second", "3", "--date",
      "2024-01-05", "--seed", "9"]),
]

# Arguments refused with exit 2, a message and no rows.
BAD = [
    ["--rows", "5"] + DEFAULT[:-4],
    ["--rows", "5", "--bogus", "1"] + DEFAULT,
    ["--rows", "5"] + DEFAULT + ["--per-second", "33"],
    ["--rows", "5"] + DEFAULT + ["--date", "2024-02-30"],
    ["--rows", "5"] + DEFAULT + ["--gap", "0.5"],
    ["--rows", "5"] + DEFAULT[:-6] + ["--start", "101.50", "--cross", "101.50", "--step", "0.5"],
    ["--rows", "5"] + DEFAULT[:-1] + ["0.005"],
    ["--rows", "5"] + DEFAULT[:4] + ["--windows", "09:00-12:00,11:00-13:00"] + DEFAULT[6:],
    ["--rows", "5"] + DEFAULT[:4] + ["--windows", "13:30-09:00"] + DEFAULT[6:],
    ["--rows", "5"] + DEFAULT[:-1] + ["9000000000000.00"],
]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


def option(args, name, default=None):
    return args[args.index(name) + 1] if name in args else default


def raw(text, decimals):
    whole, _, frac = text.partition(".")
    return int(whole) * 10**decimals + int(frac or "0")


def windows_of(text):
    out = []
    for w in text.split(","):
        a, b = w.split("-")
        out.append((int(a[:2]) * 3600 + int(a[3:]) * 60, int(b[:2]) * 3600 + int(b[3:]) * 60))
    return out


def check_rows(what, text, rows, args):
    lines = text.split("\n")
    if not check(lines[0] == "date,time,symbol,price" and lines[-1] == "", f"{what}: header, end"):
        return
    lines = lines[1:-1]
    check(len(lines) == rows, f"{what}: {len(lines)} rows, not {rows}")
    decimals = int(option(args, "--decimals"))
    start, cross = raw(option(args, "--start"), decimals), raw(option(args, "--cross"), decimals)
    step = raw(option(args, "--step"), decimals)
    top = cross + max(16, 2 * int(option(args, "--per-second", "4"))) * step
    windows = windows_of(option(args, "--windows"))
    first_day = datetime.date.fromisoformat(option(args, "--date", "2024-01-02"))
    moment, prices, crossed = None, set(), False
    for number, line in enumerate(lines, 2):
        where = f"{what}: line {number} {line!r}"
        date, time, symbol, price = line.split(",")
        day = datetime.date.fromisoformat(date)
        second = int(time[:2]) * 3600 + int(time[3:5]) * 60 + int(time[6:])
        places = price.partition(".")[2]
        value = raw(price, decimals)
        if not (check(day.weekday() < 5 and day >= first_day, where + ": not a weekday") and
                check(any(a <= second < b for a, b in windows), where + ": outside the windows") and
                check(moment is None or (day, second) >= moment, where + ": back in time") and
                check(symbol == option(args, "--symbol"), where + ": symbol") and
                check(len(places) == decimals, where + ": decimals") and
                check((value - start) % step == 0 and start <= value <= top, where + ": off walk") and
                check(not crossed or value >= cross, where + ": back below the crossing")):
            return
        if (day, second) != moment:
            moment, prices = (day, second), set()
        if not check(price not in prices, where + ": repeats a row of its moment"):
            return
        prices.add(price)
        crossed = crossed or value >= cross
    check(crossed, f"{what}: never reaches {option(args, '--cross')}")


def main():
    generator, ocohost, session = sys.argv[1:4]
    for what, rows, args in CASES:
        command = [generator, "--rows", str(rows), *args]
        done = subprocess.run(command, capture_output=True, text=True)
        if not check(done.returncode == 0 and done.stderr == "", f"{what}: {done.stderr}"):
            continue
        check_rows(what, done.stdout, rows, args)
        again = subprocess.run(command, capture_output=True, text=True).stdout
        check(again == done.stdout, f"{what}: another run differs")
        reseeded = subprocess.run(command + ["--seed", "2"], capture_output=True, text=True)
        check(reseeded.stdout != done.stdout, f"{what}: another seed gives the same rows")

    done = subprocess.run([generator, "--rows", "0", *DEFAULT], capture_output=True, text=True)
    check(done.stdout == "date,time,symbol,price\n", "no rows: the header alone")
    for args in BAD:
        done = subprocess.run([generator, *args], capture_output=True, text=True)
        check(done.returncode == 2 and done.stdout == "" and
              done.stderr.startswith("stream_ticks: "), f"refused: {args}: {done.returncode}")
    with open("/dev/full", "w") as full:
        done = subprocess.run([generator, "--rows", "100000", *DEFAULT], stdout=full,
                              stderr=subprocess.PIPE, text=True)
    check(done.returncode == 1 and "standard output" in done.stderr, "a full disk is an error")

    # The bench's walk plays in ocohost: its condition fires and no row draws a warning.
    path = "stream_ticks_test.csv"
    with open(path, "w") as f:
        subprocess.run([generator, "--rows", "20000", *CASES[0][2]], stdout=f, check=True)
    done = subprocess.run([ocohost, "--no-progress", session, "--ticks", path],
                          capture_output=True, text=True)
    check(done.returncode == 0 and done.stderr == "", f"ocohost: {done.returncode} {done.stderr}")
    check(" fired    Price 1 101.5 reached" in done.stdout, "ocohost: no firing")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
