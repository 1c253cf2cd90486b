"""Reads the records of a --state folder's files for the tests: each record is
"LLLLLLLL PPPPPPPP HHHHHHHH payload\\n" (length, CRC32C of the payload, CRC32C of the two before),
the first being the file's header. Each folder the tests play has a market's ledger of its own,
ledger_of(state), named to the program by environment()."""
import os
import shutil

HEAD = 27


def ledger_of(state):
    return state.rstrip("/") + "_ledger"


def environment(state, env):
    """env with the folder's own ledger named."""
    return dict(env, OCOHOST_LEDGER=ledger_of(state))


def remove(state):
    """The folder and its ledger."""
    shutil.rmtree(state, ignore_errors=True)
    shutil.rmtree(ledger_of(state), ignore_errors=True)


def folder_id(state):
    with open(os.path.join(state, "task"), "rb") as f:
        header = f.readline()
    return header.split()[-1].decode()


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
    path = os.path.join(state, "market")  # a folder the ledger has not taken in yet
    if os.path.exists(os.path.join(state, "task")):
        part = os.path.join(ledger_of(state), folder_id(state), "market")
        path = part if os.path.exists(part) else path
    if not os.path.exists(path):
        return out
    for payload in records(path):
        fields = payload.decode().split("\t")
        cond, ident, t_send, side, lots, price, t_at = fields[:7]
        out.append((int(cond), ident, int(t_send), side, int(lots), price, int(t_at),
                    int(fields[-1])))
    return out


def journaled(state):
    out = []
    for payload in records(os.path.join(state, "journal")):
        cond, ident, t_send, side, lots, price, t_at = payload.decode().split("\t")[:7]
        out.append((int(cond), ident, int(t_send), side, int(lots), price, int(t_at)))
    return out


def statuses(state):
    """Each stored condition's status, by condition."""
    out = {}
    for payload in records(os.path.join(state, "task"))[1:]:
        lines = payload.split(b"\n")
        out[int(lines[0].split()[1])] = int(lines[2].split()[1])
    return out
