"""Ticks that come as a stream: standard input and a pipe play like the same ticks from a file,
what must read them again refuses them, a device and an endless line are refused without the
memory growing, and a bad row met while a --quiet run plays stops it with its line, no file
written.

stream_inputs.py OCOHOST EXAMPLES WORKDIR
"""
import os
import shutil
import subprocess
import sys
import threading

ocohost, examples, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
env = dict(os.environ, TZ="Asia/Taipei", OCOHOST_LEDGER=os.path.join(work, "ledger"))
session = os.path.join(examples, "default.toml")
ticks_file = os.path.join(examples, "default_ticks.csv")
with open(ticks_file, "rb") as f:
    ticks = f.read()
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what)


def run(args, stdin_bytes=None, stdin=None):
    """Exit code, stdout, stderr and the process's own peak RSS in KiB."""
    proc = subprocess.Popen([ocohost] + args, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE,
                            stdin=subprocess.PIPE if stdin_bytes is not None else stdin)
    if stdin_bytes is not None:
        def feed():
            try:
                proc.stdin.write(stdin_bytes)
                proc.stdin.close()
            except BrokenPipeError:
                pass
        threading.Thread(target=feed, daemon=True).start()
    out_chunks, err_chunks = [], []
    readers = [threading.Thread(target=lambda: out_chunks.append(proc.stdout.read())),
               threading.Thread(target=lambda: err_chunks.append(proc.stderr.read()))]
    for t in readers:
        t.start()
    _, status, usage = os.wait4(proc.pid, 0)
    for t in readers:
        t.join()
    return (os.waitstatus_to_exitcode(status), out_chunks[0].decode(), err_chunks[0].decode(),
            usage.ru_maxrss)


def outputs(name):
    d = os.path.join(work, name)
    os.makedirs(d)
    return d, ["--json", os.path.join(d, "run.json"), "--orders-csv", os.path.join(d, "orders.csv"),
               "--equity-csv", os.path.join(d, "equity.csv"), "--seed", "1", "--no-progress"]


def same_files(a, b, what):
    for name in ("run.json", "orders.csv", "equity.csv"):
        if not os.path.exists(os.path.join(a, name)):
            check(False, what + ": " + name + " was not written")
            continue
        with open(os.path.join(a, name), "rb") as f, open(os.path.join(b, name), "rb") as g:
            check(f.read() == g.read(), what + ": " + name + " differs from the file's")


# The same ticks from the file, from standard input and through a named pipe.
file_dir, file_args = outputs("file")
code, file_out, err, _ = run([session, "--ticks", ticks_file] + file_args)
check(code == 0, "the file's run exits 0: " + err)
stdin_dir, stdin_args = outputs("stdin")
code, out, err, _ = run([session, "--ticks", "-"] + stdin_args, stdin_bytes=ticks)
check(code == 0, "standard input's run exits 0: " + err)
check("ticks as they come from standard input" in out, "the header says where they come from")


def undated(text):
    """The timeline after its header, dates and column padding taken out: a stream's times carry
    their dates, since its span is not known while it plays."""
    return [" ".join(line.replace("2024-01-02 ", "").split()) for line in text.splitlines()[2:]]


check(undated(out) == undated(file_out), "the same timeline as from the file, dates aside")
same_files(stdin_dir, file_dir, "standard input")
quiet_dir, quiet_args = outputs("quiet")
code, out, err, _ = run([session, "--ticks", "-", "--quiet"] + quiet_args, stdin_bytes=ticks)
check(code == 0 and out == "", "a quiet run from standard input prints nothing: " + err)
same_files(quiet_dir, file_dir, "standard input, --quiet")
if hasattr(os, "mkfifo"):
    fifo = os.path.join(work, "ticks.fifo")
    os.mkfifo(fifo)

    def write_fifo():
        with open(fifo, "wb") as f:
            f.write(ticks)
    writer = threading.Thread(target=write_fifo)
    writer.start()
    fifo_dir, fifo_args = outputs("fifo")
    code, out, err, _ = run([session, "--ticks", fifo] + fifo_args, stdin=subprocess.DEVNULL)
    writer.join()
    check(code == 0, "the pipe's run exits 0: " + err)
    same_files(fifo_dir, file_dir, "a named pipe")

# What reads the ticks again refuses a stream, with a message and exit 2.
code, out, err, _ = run([session, "--ticks", "-", "--state", os.path.join(work, "state")],
                        stdin_bytes=ticks)
check(code == 2 and "--state" in err and "standard input" in err, "--state refuses stdin: " + err)
check(not os.path.exists(os.path.join(work, "state")), "no --state folder made")
code, out, err, _ = run(["sweep", session, "--ticks", "-", "--price1", "101:102:1", "--price2",
                         "95:96:1", "--no-progress"], stdin_bytes=ticks)
check(code == 2 and "standard input" in err, "a sweep refuses stdin: " + err)

# A device never ends: refused before it is read.
if os.path.exists("/dev/zero"):
    code, out, err, peak = run([session, "--ticks", "/dev/zero", "--no-progress"])
    check(code == 2 and "/dev/zero" in err, "a device is refused: " + err)
# An endless line is refused at its bound, without holding it.
# Written a piece at a time, so that this process stays small: a child's peak counts what it
# shared of its parent's pages before it started the program.
proc = subprocess.Popen([ocohost, session, "--ticks", "-", "--no-progress", "--quiet"], env=env,
                        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def endless_line():
    try:
        proc.stdin.write(b"2024-01-02,09:00:00,8888.TW,")
        piece = b"9" * (1 << 20)
        for _ in range(256):
            proc.stdin.write(piece)
        proc.stdin.close()
    except BrokenPipeError:
        pass


feeder = threading.Thread(target=endless_line, daemon=True)
feeder.start()
err = proc.stderr.read().decode()
_, status, usage = os.wait4(proc.pid, 0)
code, peak = os.waitstatus_to_exitcode(status), usage.ru_maxrss
check(code == 2 and ":1:" in err, "a line past the bound is refused with its line: " + err)
# The sanitizers' own heap is most of this; the line alone would be 256 MiB.
check(peak < 192 * 1024, "the long line was not held: peak %d MiB" % (peak // 1024))

# A row that goes back, met while a --quiet run plays: its line, exit 2, no file written.
rows = ticks.decode().splitlines(keepends=True)
header, body = rows[0], rows[1:]
many = [header] + body * 1
bad_line = len(many) + 1
many.append(body[0])  # earlier than the row before it
bad = os.path.join(work, "bad.csv")
with open(bad, "w") as f:
    f.writelines(many)
json_out = os.path.join(work, "bad.json")
code, out, err, _ = run([session, "--ticks", bad, "--quiet", "--json", json_out])
check(code == 2 and (":%d:" % bad_line) in err, "the row that goes back is told: " + err)
check(not os.path.exists(json_out), "no output is written after a refused row")

print("streamed inputs: %d checks failed" % len(failures))
sys.exit(1 if failures else 0)
