#!/usr/bin/env python3
"""The packaged ocohost.exe in a folder named 我的 資料 😀: a session whose ticks are in a folder
of such a name, its outputs and its --state folder there, under code page 1252 (C.UTF-8) and
code page 950 (zh_TW.UTF-8); a message naming such a path; and a sweep with four workers against
one, row for row the same, whose speed-up is printed (machines differ: it is not asserted)."""
import argparse
import os
import shutil
import subprocess
import sys
import time
import zipfile

FOLDER = "我的 資料 😀"
LOCALES = ["C.UTF-8", "zh_TW.UTF-8"]  # the English code page, then Taiwan's


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def make_locale(localedef, root, name):
    """zh_TW.UTF-8 is not on every machine: made into a folder of the test's own."""
    if name.startswith("C."):
        return
    language, charset = name.split(".")
    if subprocess.run([localedef, "-i", language, "-f", charset, os.path.join(root, name)],
                      capture_output=True).returncode not in (0, 1):
        fail(f"localedef could not make {name}")


def unpack(zip_path, into):
    with zipfile.ZipFile(zip_path) as z:
        z.extractall(into)
        top = z.namelist()[0].split("/")[0]
    program = os.path.join(into, top)
    for name in os.listdir(program):  # zipfile drops the execute bits Wine does not need
        os.chmod(os.path.join(program, name), 0o755)
    return program


def windows(path):
    return "Z:" + path.replace("/", "\\")


class Wine:
    def __init__(self, args, locale_root, home):
        self.args, self.locale_root, self.home = args, locale_root, home

    def run(self, locale, argv):
        # The market's ledger of --state: this test's own, under a name outside the code page.
        env = dict(os.environ, LC_ALL=locale, LOCPATH=self.locale_root,
                   OCOHOST_LEDGER=windows(os.path.join(self.home, "帳本 😀")))
        started = time.monotonic()
        done = subprocess.run([self.args.wine] + argv, cwd=self.home, env=env,
                              capture_output=True, timeout=240)
        return done, time.monotonic() - started


def check_session(wine, program, locale, resume):
    """One session with every output and a --state folder, all beside the program."""
    tag = locale.split(".")[0]
    state = f"狀態 {tag} 😀"
    shutil.rmtree(os.path.join(wine.home, state), ignore_errors=True)
    outputs = {"--json": f"事件 {tag} 😀.json", "--orders-csv": f"委託 {tag}.csv",
               "--svg": f"圖 {tag} 😀.svg", "--log": f"記錄 {tag}.log"}
    argv = [os.path.join(program, "ocohost.exe"), windows(os.path.join(wine.home, "會話 😀.toml")),
            "--seed", "1", "--no-progress", "--state", state]
    for option, name in outputs.items():
        argv += [option, name]
    done, _ = wine.run(locale, argv)
    if done.returncode != 0:
        fail(f"{locale}: ocohost exited {done.returncode}\n{done.stdout.decode(errors='replace')}"
             f"\n{done.stderr.decode(errors='replace')}")
    text = done.stdout.decode("utf-8")
    session = windows(os.path.join(wine.home, "會話 😀.toml"))
    plugin = windows(os.path.join(program, "kaTradeRule_Tarsel_OCO.dll"))
    if f"  session {session}, 4800 ticks" not in text or f" from {plugin}\n" not in text:
        fail(f"{locale}: the session and the plug-in are not named as {session} with both days"
             f" and {plugin}:\n{text}")
    for name in outputs.values():
        path = os.path.join(wine.home, name)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            fail(f"{locale}: {name} was not written")
    for name in ["task", "journal", "lock"]:
        if not os.path.isfile(os.path.join(wine.home, state, name)):
            fail(f"{locale}: {state}/{name} was not written")
    with open(os.path.join(wine.home, state, "task"), "rb") as f:
        part = os.path.join(wine.home, "帳本 😀", f.readline().split()[-1].decode(), "market")
    if not os.path.isfile(part):
        fail(f"{locale}: the market's ledger {part} was not written")
    with open(os.path.join(wine.home, outputs["--json"]), "rb") as f:
        events = f.read()
    # Started again on its --state folder, it reads it back and resumes there.
    again, _ = wine.run(locale, argv) if resume else (done, 0)
    if again.returncode != 0:
        fail(f"{locale}: the second run on {state} exited {again.returncode}\n"
             f"{again.stderr.decode(errors='replace')}")
    return events


def check_message(wine, program, locale):
    """A path the user typed comes back in UTF-8 when stderr is a file."""
    missing = "沒有 😀.toml"
    done, _ = wine.run(locale, [os.path.join(program, "ocohost.exe"), missing])
    if done.returncode != 2 or f"{missing}: cannot open".encode() not in done.stderr:
        fail(f"{locale}: a missing {missing} exited {done.returncode} with "
             f"{done.stderr.decode(errors='replace')}")


def check_sweep(wine, program):
    rows, took = {}, {}
    for workers in (1, 4):
        out = f"掃描 {workers} 😀.csv"
        done, took[workers] = wine.run(LOCALES[0], [
            os.path.join(program, "ocohost.exe"), "sweep", "會話 😀.toml", "--price1",
            "100:103:1", "--price2", "95:97:1", "--workers",
            str(workers), "--out", out, "--no-progress"])
        if done.returncode != 0:
            fail(f"sweep --workers {workers} exited {done.returncode}\n"
                 f"{done.stderr.decode(errors='replace')}")
        with open(os.path.join(wine.home, out), "rb") as f:
            rows[workers] = f.read()
    if rows[1] != rows[4] or rows[1].count(b"\n") != 25:
        fail("sweep: --workers 4 did not give --workers 1's 24 rows byte for byte")
    print(f"sweep of 24 runs under Wine: --workers 1 {took[1]:.1f} s, --workers 4 {took[4]:.1f} s,"
          f" speed-up {took[1] / took[4]:.2f}x")


def main():
    parser = argparse.ArgumentParser()
    for option in ["--zip", "--work", "--wine", "--wineserver", "--localedef"]:
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    home = os.path.join(args.work, FOLDER)
    os.makedirs(os.path.join(home, "日線 資料"))
    locale_root = os.path.join(args.work, "locale")
    os.makedirs(locale_root)
    for locale in LOCALES:
        make_locale(args.localedef, locale_root, locale)
    program = unpack(args.zip, home)
    # The bundled session on two days of ticks, from a folder that the session names in UTF-8.
    examples = os.path.join(program, "examples")
    with open(os.path.join(examples, "default_ticks.csv"), encoding="utf-8") as f:
        day = f.read()
    for name, text in [("一日.csv", day), ("二日.csv", day.replace("2024-01-02", "2024-01-03"))]:
        with open(os.path.join(home, "日線 資料", name), "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(examples, "default.toml"), encoding="utf-8") as f:
        session = f.read().replace('ticks = "default_ticks.csv"', 'ticks = "日線 資料"')
    with open(os.path.join(home, "會話 😀.toml"), "w", encoding="utf-8") as f:
        f.write(session)

    wine = Wine(args, locale_root, home)
    try:
        events = [check_session(wine, program, locale, locale == LOCALES[1]) for locale in LOCALES]
        if events[0] != events[1]:
            fail("the events differ between the code pages")
        check_message(wine, program, LOCALES[0])
        check_sweep(wine, program)
    finally:
        subprocess.run([args.wineserver, "-w"])
    print(f"ocohost.exe in {home}: session, ticks, outputs and --state under code pages 1252 and "
          "950, and the sweep's workers")


if __name__ == "__main__":
    main()
