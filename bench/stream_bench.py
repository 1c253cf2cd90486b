#!/usr/bin/env python3
"""ocohost on a long walk of the default session streamed through a pipe: its own peak memory and
CPU time per tick (from its rusage alone, not the generator's) against the million ticks from a
file that scripts/bench plays. scripts/bench runs it as one of its sections; alone, from the
repository's root once the release tree is built:

    OCOHOST_BENCH_STREAM_TICKS=2000000 bench/stream_bench.py --print

OCOHOST_BENCH_STREAM_TICKS sets the number of ticks (100,000,000). OCOHOST_BENCH_STREAM_FROM=file
writes them into a file in the work folder and plays that instead (for an ocohost that reads no
ticks from standard input; every tick then lands on disk and, today, in memory).
Writes WORK/stream.json: the figures and the rows of scripts/bench's table.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import tomllib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def raw_of(text, decimals):
    whole, _, frac = str(text).strip().partition(".")
    return int(whole or "0") * 10**decimals + int((frac + "0" * decimals)[:decimals] or "0")


def text_of(raw, decimals):
    return f"{raw // 10**decimals}.{raw % 10**decimals:0{decimals}d}" if decimals else str(raw)


def walk_arguments(session):
    """stream_ticks' arguments for a session that fires on its ordered symbol's Price 1: from
    midway between the two prices, on the ladder's tick at Price 1, up across Price 1; one row a
    moment 3 s apart on average, as the million's walk goes."""
    order, panel = session["order"], session["panel"]
    if panel.get("own_trigger") or "condition" in session:
        sys.exit("stream_bench: the session must fire on its ordered symbol, with one condition")
    symbol = next(s for s in session["symbols"] if s["id"] == order["symbol"])
    decimals = symbol["decimals"]
    price1, price2 = raw_of(panel["price1"], decimals), raw_of(panel["price2"], decimals)
    step = 1
    ladder = session.get("ladders", {}).get(symbol.get("ladder"))
    if ladder:
        scale = 10 ** (decimals - ladder["decimals"])
        units = price1 // scale
        row = next(r for r in ladder["rows"] if r["from"] <= units < r.get("to", 1 << 62))
        step = row["tick"] * scale
    middle = (price1 + price2) // 2
    start = middle - middle % step
    if not price2 < start < price1:
        sys.exit("stream_bench: no start on the ladder between Price 2 and Price 1")
    return ["--symbol", symbol["id"], "--decimals", str(decimals),
            "--windows", ",".join(symbol["windows"]), "--start", text_of(start, decimals),
            "--cross", text_of(price1, decimals), "--step", text_of(step, decimals),
            "--gap", "3", "--per-second", "1"]


def play(args, feed=None, errors=None):
    """Runs args (fed by the command feed through a pipe, if given): (exit code, its own peak
    memory in KiB, its own CPU seconds, the feed's CPU seconds)."""
    source = subprocess.Popen(feed, stdout=subprocess.PIPE) if feed else None
    proc = subprocess.Popen(args, stdin=source.stdout if source else subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=errors or subprocess.DEVNULL)
    feed_cpu = 0.0
    if source:
        source.stdout.close()  # ocohost's end alone: the feed sees its exit
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if source:
        _, feed_status, feed_usage = os.wait4(source.pid, 0)
        source.returncode = os.waitstatus_to_exitcode(feed_status)
        feed_cpu = feed_usage.ru_utime + feed_usage.ru_stime
        if proc.returncode == 0 and source.returncode != 0:
            sys.exit(f"stream_bench: the generator failed ({source.returncode})")
    return proc.returncode, usage.ru_maxrss, usage.ru_utime + usage.ru_stime, feed_cpu


def median_cpu(args, runs=9):
    """The median CPU time of runs plays of args; each must exit 0."""
    times = []
    for _ in range(runs):
        code, _, cpu, _ = play(args)
        if code != 0:
            sys.exit(f"stream_bench: {' '.join(args)} exited {code}")
        times.append(cpu)
    return statistics.median(times)


def first_line(path):
    with open(path, errors="replace") as f:
        return (f.readline().strip() or "no message")[:120]


def check_fires(ocohost, session_path, ticks, work, stdin=None):
    """The exit code and whether a run of the first rows printed its firing; stderr kept."""
    err = os.path.join(work, "stream_check.err")
    with open(err, "w") as errors:
        done = subprocess.run([ocohost, "--no-progress", session_path, "--ticks", ticks],
                              stdin=stdin, stdout=subprocess.PIPE, stderr=errors, text=True)
    return done.returncode, re.search(r"^[0-9:\- ]+ fired ", done.stdout, re.M) is not None, err


def measure(ocohost, generator, session_path, work, million_toml, rows, from_file):
    walk = walk_arguments(tomllib.load(open(session_path, "rb")))
    sample = os.path.join(work, "stream_10000.csv")
    with open(sample, "w") as f:
        subprocess.run([generator, "--rows", "10000", *walk], stdout=f, check=True)
    # The generator's rows parse as the session's ticks, fire the condition and draw no warning
    # (a repeated row would).
    code, fired, err = check_fires(ocohost, session_path, sample, work)
    if code != 0 or not fired or os.path.getsize(err) > 0:
        sys.exit(f"stream_bench: 10,000 generated rows from a file: exit {code}, "
                 f"{'fired' if fired else 'no firing'}; {first_line(err)}")
    out = {"rows": rows, "from": "file" if from_file else "pipe", "walk": walk}
    if not from_file:
        with open(sample) as f:
            code, fired, err = check_fires(ocohost, session_path, "-", work, stdin=f)
        if code != 0 or not fired:
            out["skipped"] = "ocohost on 10,000 rows from standard input: exit %d, %s (%s)" % (
                code, "fired" if fired else "no firing", first_line(err))
            return out

    # Today's time per tick: the million ticks from a file; and the same walk's first million.
    out["million_cpu_s"] = median_cpu([ocohost, "--quiet", "--no-progress", million_toml])
    own = os.path.join(work, "stream_1000000.csv")
    with open(own, "w") as f:
        subprocess.run([generator, "--rows", "1000000", *walk], stdout=f, check=True)
    out["own_million_cpu_s"] = median_cpu([ocohost, "--quiet", "--no-progress", session_path,
                                           "--ticks", own])
    os.remove(own)

    feed = [generator, "--rows", str(rows), *walk]
    args = [ocohost, "--quiet", "--no-progress", session_path, "--ticks", "-"]
    if from_file:
        path = os.path.join(work, "stream_all.csv")
        with open(path, "w") as f:
            subprocess.run(feed, stdout=f, check=True)
        args[-1], feed = path, None
    with open(os.path.join(work, "stream.err"), "w") as errors:
        code, peak, cpu, feed_cpu = play(args, feed, errors)
    if from_file:
        os.remove(path)
    if code != 0:
        sys.exit(f"stream_bench: ocohost on {rows} ticks exited {code}; "
                 f"{first_line(os.path.join(work, 'stream.err'))}")
    out.update(peak_kib=peak, cpu_s=cpu, generator_cpu_s=feed_cpu)
    return out


def count_text(n):
    return "%d M" % (n // 10**6) if n % 10**6 == 0 else format(n, ",")


def table_rows(s):
    """scripts/bench's rows: (label, value, text, goal, limit, sense)."""
    how = "streamed through a pipe" if s["from"] == "pipe" else "from one file, not streamed"
    label = "ocohost, %s ticks %s, peak memory" % (count_text(s["rows"]), how)
    per_tick = "the same, CPU time per tick against the 1 M ticks from a file"
    if "skipped" in s:
        return [(label, float("inf"), "not measured: " + s["skipped"], "<= 64 MiB", 64, -1),
                (per_tick, float("inf"), "not measured", "<= 1.1x", 1.1, -1)]
    ns = s["cpu_s"] / s["rows"] * 1e9
    million = s["million_cpu_s"] / 1e6 * 1e9
    own = s["own_million_cpu_s"] / 1e6 * 1e9
    return [
        (label, s["peak_kib"] / 1024.0, "%.0f MiB (ocohost's CPU %.1f s%s)" % (
            s["peak_kib"] / 1024.0, s["cpu_s"], ", the generator's %.1f s" % s["generator_cpu_s"]
            if s["from"] == "pipe" else ""), "<= 64 MiB", 64, -1),
        (per_tick, ns / million,
         "%.2fx (%.1f ns / %.1f ns; against the walk's own first 1 M from a file %.2fx)" % (
             ns / million, ns, million, ns / own), "<= 1.1x", 1.1, -1),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tree", default=os.path.join(ROOT, "build", "native-release"),
                        help="the release tree (build/native-release)")
    parser.add_argument("--session", default=os.path.join(ROOT, "examples", "default.toml"))
    parser.add_argument("--work", help="the work folder (else a temporary one, removed after)")
    parser.add_argument("--million", help="the million ticks' session (made in the work folder "
                        "as scripts/bench makes it)")
    parser.add_argument("--print", action="store_true", help="print the table's rows")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="stream_bench.")
    try:
        run(args, work)
    finally:
        if args.work is None:
            shutil.rmtree(work, ignore_errors=True)


def run(args, work):
    million = args.million
    if million is None:
        subprocess.run([sys.executable, os.path.join(ROOT, "examples", "gen_ticks.py"),
                        args.session, "--count", "1000000", "--walk", "1", "--out",
                        os.path.join(work, "million.csv")], check=True, stdout=subprocess.DEVNULL)
        million = os.path.join(work, "million.toml")
        with open(args.session) as f, open(million, "w") as out:
            out.write(re.sub(r'(?m)^ticks = .*$', 'ticks = "million.csv"', f.read()))
    rows = int(os.environ.get("OCOHOST_BENCH_STREAM_TICKS", "100000000"))
    if rows < 1:
        sys.exit("stream_bench: OCOHOST_BENCH_STREAM_TICKS must be 1 or more")
    from_file = os.environ.get("OCOHOST_BENCH_STREAM_FROM", "pipe") == "file"
    bin_dir = os.path.join(args.tree, "bin")
    s = measure(os.path.join(bin_dir, "ocohost"), os.path.join(bin_dir, "stream_ticks"),
                args.session, work, million, rows, from_file)
    s["table"] = table_rows(s)
    with open(os.path.join(work, "stream.json"), "w") as f:
        json.dump(s, f)
    if args.print:
        for label, value, text, goal, limit, sense in s["table"]:
            met = value <= limit if sense < 0 else value >= limit
            print("| %s | %s | %s | %s |" % (label, text, goal, "yes" if met else "**no**"))


if __name__ == "__main__":
    main()
