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
        if is_task(payload):
            continue
        cond, ident, t_send, side, lots, price, t_at = payload.decode().split("\t")[:7]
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
