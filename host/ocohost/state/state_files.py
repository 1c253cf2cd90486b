"""Reads the records of a --state folder's files for the tests: each record is
"LLLLLLLL PPPPPPPP HHHHHHHH payload\\n" (length, CRC32C of the payload, CRC32C of the two before),
the first being the file's header."""
import os

HEAD = 27


def records(path):
    """The payloads (bytes) of the whole records after the header."""
    with open(path, "rb") as f:
        data = f.read()
    out = []
    at = 0
    while at + HEAD <= len(data):
        length = int(data[at:at + 8], 16)
        if at + HEAD + length + 1 > len(data):
            break
        out.append(data[at + HEAD:at + HEAD + length])
        at += HEAD + length + 1
    return out[1:]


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
        cond, ident, t_send, side, lots, price, t_at = payload.decode().split("\t")
        out.append((int(cond), ident, int(t_send), side, int(lots), price, int(t_at)))
    return out


def statuses(state):
    """Each stored condition's status, by condition."""
    out = {}
    for payload in records(os.path.join(state, "task"))[1:]:
        lines = payload.split(b"\n")
        out[int(lines[0].split()[1])] = int(lines[2].split()[1])
    return out
