#!/usr/bin/env python3
"""Fails the real ocohost's durable writes one at a time and resumes: for a session with a split,
confirmed order and one of several conditions, the N-th write, sync or rename of its --state
folder is made to fail (a short write, no space, an I/O error), to tear (a power cut in the
middle of it), to stop (a power cut before it: whatever was not synced is lost, renames and
files made whose folder was not synced since included) or to cut (the power cut as a disk may
take it: each thing not synced is kept, lost or, for appended bytes, cut at a byte, as a seed
draws it); the run is then resumed, at a seeded sample of points with a second fault on the way, and
the market is checked: every order executed exactly once, never before its send time, nothing
executed that no task sent, each condition ended as an unbroken run ends it.

    fault_walk.py OCOHOST WORKDIR SESSION...

A seeded sample of points by default; OCOHOST_FULL_WALK=1 walks every point of every kind (cut
with two seeds). An OCOHOST ending in .exe runs under wine, where a power cut ends it with 137.
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import time

import state_files

KINDS = ["short", "enospc", "eio", "tear", "stop", "cut"]
POWER_CUTS = ("tear", "stop", "cut")
SAMPLE = int(os.environ.get("OCOHOST_WALK_SAMPLE", "6"))  # points per kind and session


def killed(ocohost):
    return 137 if ocohost.endswith(".exe") else -signal.SIGKILL


def run(ocohost, session, state, fault=None, listing=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith("OCOHOST_")}
    if fault:
        env["OCOHOST_FAULT_AT"], env["OCOHOST_FAULT"] = str(fault[0]), fault[1]
        env["OCOHOST_FAULT_SEED"] = str(fault[2] if len(fault) > 2 else 0)
    if listing:
        env["OCOHOST_FAULT_LIST"] = listing
    env = state_files.environment(state, env)
    command = (["wine"] if ocohost.endswith(".exe") else []) + [ocohost]
    return subprocess.run(command + [session, "--state", state, "-q", "--no-progress", "--seed", "1"],
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)


def orders(state):
    """Per executed order: (condition, place) -> (side, lots); and the faults seen. The price is
    the journal's: a condition that fires only after the resume chases a later market."""
    faults = []
    seen = {}
    guids = {}
    journal = {(j[0], j[1]): j[2:6] for j in state_files.journaled(state)}
    for cond, ident, t_send, side, lots, price, _, t_exec in state_files.executions(state):
        if journal.get((cond, ident)) != (t_send, side, lots, price):
            faults.append(f"{ident} executed as {side} {lots} @ {price}, not as journaled")
        guid, place = ident.rsplit("#", 1)
        key = (cond, int(place))
        if key in seen:
            faults.append(f"{ident} executed twice")
        if guids.setdefault(cond, guid) != guid:
            faults.append(f"condition {cond} executed orders of two tasks ({guids[cond]}, {guid})")
        if t_exec < t_send:
            faults.append(f"{ident} executed at {t_exec}, before its send time {t_send}")
        seen[key] = (side, lots)
    return seen, faults


def walk(ocohost, session, work, rng, full):
    name = os.path.splitext(os.path.basename(session))[0]
    state = os.path.join(work, name)
    listing = os.path.join(work, name + ".points")
    state_files.remove(state)
    if run(ocohost, session, state, listing=listing).returncode != 0:
        sys.exit(f"{name}: the run without a fault failed")
    with open(listing) as f:
        points = [line.split(" ", 1)[1].strip() for line in f if line.strip()]
    expected, faults = orders(state)
    statuses = state_files.statuses(state)
    if faults or not expected:
        sys.exit(f"{name}: the run without a fault is wrong: {faults or 'nothing executed'}")
    injected = resumes = 0
    seeds = {kind: [0] for kind in KINDS}
    seeds["cut"] = [1, 2] if full else [rng.randint(1, 1 << 30)]
    cases = [(kind, n, seed) for kind in KINDS for n in range(1, len(points) + 1)
             for seed in seeds[kind]]
    if not full:
        cases = [(kind, n, seed) for kind in KINDS
                 for n in sorted(rng.sample(range(1, len(points) + 1), min(SAMPLE, len(points))))
                 for seed in seeds[kind]]
    for kind, n, seed in cases:
        what = f"{name}: {kind} at durable operation {n} ({points[n - 1]})"
        what += f", seed {seed}" if kind == "cut" else ""
        state_files.remove(state)
        first = run(ocohost, session, state, fault=(n, kind, seed))
        want = killed(ocohost) if kind in POWER_CUTS else 3
        if first.returncode != want:
            faults.append(f"{what}: exit {first.returncode}, not {want}: {first.stderr.decode()[-200:]}")
            continue
        injected += 1
        # At a seeded sample of points the resume meets a fault of its own.
        if rng.random() < 0.3:
            second = (rng.randint(1, len(points)), rng.choice(KINDS), rng.randint(1, 1 << 30))
            again = run(ocohost, session, state, fault=second)
            resumes += 1
            what += f", then {second[1]} at {second[0]} of the resume (seed {second[2]})"
            if again.returncode in (3, killed(ocohost)):
                injected += 1
            elif again.returncode != 0:
                faults.append(f"{what}: the faulty resume exited {again.returncode}: "
                              f"{again.stderr.decode()[-200:]}")
                continue
        final = run(ocohost, session, state)
        resumes += 1
        if final.returncode != 0:
            faults.append(f"{what}: the resume failed ({final.returncode}): {final.stderr.decode()[-300:]}")
            continue
        got, seen_faults = orders(state)
        faults += [f"{what}: {fault}" for fault in seen_faults]
        for key in sorted(set(expected) | set(got)):
            if key not in got:
                faults.append(f"{what}: order {key} lost")
            elif key not in expected:
                faults.append(f"{what}: order {key} executed, which no task sent")
            elif got[key] != expected[key]:
                faults.append(f"{what}: order {key} is {got[key]}, not {expected[key]}")
        if state_files.statuses(state) != statuses:
            faults.append(f"{what}: conditions ended {state_files.statuses(state)}, not {statuses}")
    return len(points), injected, resumes, faults


def main():
    ocohost, work, sessions = sys.argv[1], sys.argv[2], sys.argv[3:]
    full = os.environ.get("OCOHOST_FULL_WALK") == "1"
    os.makedirs(work, exist_ok=True)
    rng = random.Random(21)
    start = time.monotonic()
    faults = []
    for session in sessions:
        points, injected, resumes, found = walk(ocohost, session, work, rng, full)
        faults += found
        print(f"{os.path.basename(session)}: {points} durable operations; {injected} faults "
              f"injected, {resumes} resumes, violations: {len(found)}"
              f"{' (full walk)' if full else ' (seeded sample; OCOHOST_FULL_WALK=1 for all)'}")
    print(f"time: {time.monotonic() - start:.1f} s")
    for fault in faults:
        print("FAULT", fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
