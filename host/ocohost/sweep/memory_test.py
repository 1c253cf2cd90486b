"""A sweep's memory does not grow with its number of runs: one shard of a thousand runs out of a
sweep of 1e10 peaks at about what a whole sweep of a thousand runs does, in one process and with
workers (where the parent holds the reorder buffer). Prints the figures.

memory_test.py OCOHOST SESSION TICKS WORKDIR
"""
import os
import subprocess
import sys

ocohost, session, ticks, work = sys.argv[1:5]
os.makedirs(work, exist_ok=True)


def peak_kib(args, out):
    """The process's own peak resident set (KiB; not its workers')."""
    cmd = [ocohost, "sweep", session, "--ticks", ticks, "--no-progress", "--out", out] + args
    proc = subprocess.Popen(cmd, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    err = proc.stderr.read().decode()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(cmd)} failed: {err}")
    return usage.ru_maxrss


# 40 x 25 prices: a thousand runs. 1e5 x 1e5 prices: 1e10 runs, of which every 1e7-th.
small = ["--price1", "95:114.5:0.5", "--price2", "90:102:0.5"]
large = ["--price1", "0.01:1000:0.01", "--price2", "0.01:1000:0.01", "--shard", "1/10000000",
         "--max-runs", "10000000000"]
failed = False
for workers in ("1", "4"):
    a = peak_kib(small + ["--workers", workers], os.path.join(work, "small.csv"))
    b = peak_kib(large + ["--workers", workers], os.path.join(work, "large.csv"))
    with open(os.path.join(work, "large.csv")) as f:
        rows = f.read().splitlines()
    if len(rows) != 1001 or rows[1].split(",")[1] != "10000000000":
        sys.exit(f"the shard of the large sweep wrote {len(rows) - 1} rows: {rows[:2]}")
    # The large sweep's two lists of 1e5 prices are its only extra: a few MiB.
    ok = b <= a * 1.2 + 16 * 1024
    failed |= not ok
    print(f"--workers {workers}: 1,000 runs peak {a / 1024:.1f} MiB; 1,000 runs of a sweep of 1e10 "
          f"peak {b / 1024:.1f} MiB{'' if ok else '  <- grows with the runs'}")
sys.exit(1 if failed else 0)
