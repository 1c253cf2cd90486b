#!/usr/bin/env python3
"""Kills the real ocohost (SIGKILL) at every kill point of a session with a split, confirmed order,
and again at a point of the resumed run, restarts it from its --state folder each time, and checks
that the market executed every order exactly once, never before its send time, that the task
ended finished, and that the resumed run's summary tells the whole task: its orders, firing and
answer, with nothing warned of as never having happened. And a copy of a killed folder, resumed
after the original played on, is refused before it sends.

    kill_test.py OCOHOST SESSION WORKDIR
"""
import os
import random
import shutil
import signal
import subprocess
import sys

import state_files


def run(ocohost, session, state, kill_at=0, kill_list=None, extra=(), market_of=None):
    env = dict(os.environ)
    env.pop("OCOHOST_KILL_AT", None)
    env.pop("OCOHOST_KILL_LIST", None)
    if kill_at:
        env["OCOHOST_KILL_AT"] = str(kill_at)
    if kill_list:
        env["OCOHOST_KILL_LIST"] = kill_list
    env = state_files.environment(market_of or state, env)
    return subprocess.run([ocohost, session, "--state", state, "-q", "--no-progress", *extra], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)


def points(path):
    with open(path) as f:
        return [line.rstrip("\n").split(" ", 1)[1] for line in f if line.strip()]


def check(state, volume, what):
    faults = []
    executed = {}
    for _, ident, t_send, _, lots, _, _, t_exec in state_files.executions(state):
        if ident in executed:
            faults.append(f"{ident} executed twice")
        executed[ident] = (t_send, t_exec, lots)
        if t_exec < t_send:
            faults.append(f"{ident} executed at {t_exec}, before its send time {t_send}")
    if not executed:
        return [f"{what}: the market executed nothing"]
    tasks = {ident.split("#")[0] for ident in executed}
    if len(tasks) > 1:
        faults.append(f"orders of {len(tasks)} tasks")
    lots = sum(v[2] for v in executed.values())
    if lots != volume:
        faults.append(f"{len(executed)} orders of {lots} lots executed, not {volume} lots")
    status = state_files.statuses(state).get(0)
    if status != 8:
        faults.append(f"the task ended with status {status}, not finished")
    return [f"{what}: {fault}" for fault in faults]


def check_summary(final, orders_csv, volume, what):
    faults = []
    with open(orders_csv) as f:
        rows = [line.rstrip("\n").split(",") for line in f][1:]
    lots = sum(int(row[5]) for row in rows)
    if len(rows) != volume or lots != volume:
        faults.append(f"the summary lists {len(rows)} orders of {lots} lots, not {volume} of 1")
    warnings = [line for line in final.stderr.decode().splitlines() if "warning" in line]
    faults += warnings
    return [f"{what}: {fault}" for fault in faults]


def copy_behind(ocohost, session, work, labels, volume):
    """A folder killed after its first execution, copied, the original played to its end: the copy
    (a backup put back, a copy beside it) is refused before it sends, on the original's market."""
    what = "a copy resumed after the original"
    state = os.path.join(work, "original")
    copy = os.path.join(work, "copy")
    state_files.remove(state)
    shutil.rmtree(copy, ignore_errors=True)
    if run(ocohost, session, state, kill_at=labels.index("market answered") + 2).returncode \
            != -signal.SIGKILL:
        return [f"{what}: the original was not killed"]
    shutil.copytree(state, copy)
    if run(ocohost, session, state).returncode != 0:
        return [f"{what}: the original did not resume"]
    behind = run(ocohost, session, copy, market_of=state)
    faults = check(state, volume, what)
    if behind.returncode != 2 or b"the folder is behind the market" not in behind.stderr:
        faults.append(f"{what}: exit {behind.returncode}, {behind.stderr.decode()[-300:]}")
    return faults


def main():
    ocohost, session, work = sys.argv[1:4]
    volume = 3
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    state = os.path.join(work, "state")
    listing = os.path.join(work, "points")

    first = run(ocohost, session, state, kill_list=listing)
    if first.returncode != 0:
        sys.exit(f"the session without a kill failed: {first.stderr.decode()}")
    labels = points(listing)
    faults = check(state, volume, "no kill")
    rng = random.Random(13)
    kills = 0
    for n in range(1, len(labels) + 1):
        what = f"killed at point {n} (before {labels[n - 1]})"
        state_files.remove(state)
        killed = run(ocohost, session, state, kill_at=n)
        if killed.returncode != -signal.SIGKILL:
            faults.append(f"{what}: not killed (exit {killed.returncode})")
            continue
        kills += 1
        # Every other time the resumed run is killed too, at a point of its own.
        if n % 2 == 0:
            again = rng.randint(1, len(labels))
            if run(ocohost, session, state, kill_at=again).returncode == -signal.SIGKILL:
                kills += 1
                what += f", then at point {again} of the resumed run"
        orders_csv = os.path.join(work, "orders.csv")
        final = run(ocohost, session, state, extra=("--orders-csv", orders_csv))
        if final.returncode != 0:
            faults.append(f"{what}: the resumed run failed: {final.stderr.decode()[-300:]}")
            continue
        faults += check(state, volume, what)
        faults += check_summary(final, orders_csv, volume, what)
    faults += copy_behind(ocohost, session, work, labels, volume)
    print(f"kill points: {len(labels)} in the session; {kills} kills tried, each resumed to its end")
    for fault in faults:
        print("FAULT", fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
