"""Reads the records of a --state folder's files for the tests: each record is
"LLLLLLLL PPPPPPPP HHHHHHHH payload\\n" (length, CRC32C of the payload, CRC32C of the two before),
the first being the file's header."""
import os

HEAD = 27


def placed(path):
    """(byte offset, payload) of each whole record after the header."""
    with open(path, "rb") as f:
        data = f.read()
    out = []
    at = 0
    while at + HEAD <= len(data):
        length = int(data[at:at + 8], 16)
        if at + HEAD + length + 1 > len(data):
            break
        out.append((at, data[at + HEAD:at + HEAD + length]))
        at += HEAD + length + 1
    return out[1:]


def records(path):
    """The payloads (bytes) of the whole records after the header."""
    return [payload for _, payload in placed(path)]


def is_task(payload):
    return payload.startswith(b"condition ")


def executions(state):
    """The market's executions: (condition, identity, send time, side, lots, price, handed over,
    executed)."""
    out = []
    path = os.path.join(state, "market")
    if not os.path.exists(path):
        return out
    for payload in records(path):
        cond, ident, t_send, side, lots, price, t_at, t_exec = payload.decode().split("\t")
        out.append((int(cond), ident, int(t_send), side, int(lots), price, int(t_at), int(t_exec)))
    return out


def journaled(state):
    out = []
    for payload in records(os.path.join(state, "journal")):
        if is_task(payload):
            continue
        cond, ident, t_send, side, lots, price, t_at = payload.decode().split("\t")
        out.append((int(cond), ident, int(t_send), side, int(lots), price, int(t_at)))
    return out


def statuses(state):
    """Each stored condition's status, by condition: the checkpoint's, then the journal's task
    records past the length it covers."""
    out = {}
    checkpoint = records(os.path.join(state, "task"))
    covered = 0
    if len(checkpoint) > 1 and checkpoint[1].startswith(b"log "):
        covered = int(checkpoint[1].split()[1])
    tasks = [p for p in checkpoint if is_task(p)]
    tasks += [p for at, p in placed(os.path.join(state, "journal")) if at >= covered and is_task(p)]
    for payload in tasks:
        lines = payload.split(b"\n")
        out[int(lines[0].split()[1])] = int(lines[2].split()[1])
    return out
