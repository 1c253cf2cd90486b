#!/usr/bin/env python3
"""The sample host (sdk/sample/) against ocohost on the default session, sent at once and asking
first with the user's answer yes and no: the events both print (the task made, its rows, the
firing, status changes, sends, confirmations, stored progress) must be the same lines, batches
aside.

Natively:
  sample_host.py --root REPO --sample EXE --plugin SO --ocohost EXE
On win32, from the package alone:
  sample_host.py --zip ZIP --work DIR --cxx MINGW_G++ --wine WINE --wineserver WS --localedef L
  unpacks the package into a folder named with Chinese characters and an emoji, builds the sample
  there with the package's sdk/sample/build.sh (no path into the source tree) into a folder of its
  own, and runs it and the packaged ocohost.exe under Wine in a new prefix, code page 950.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from unicode_paths import make_locale, unpack  # noqa: E402

FOLDER = "整合 範例 😀"
LOCALE = "zh_TW.UTF-8"
KINDS = ("task", "row", "fired", "status", "send", "confirm", "progress")
EVENT = re.compile(r"^\d\d:\d\d:\d\d  (?:%s) " % "|".join(KINDS))
ASKING = "_#F00=1.00_#F02=0_#F03=0_#F04=8888@TW_#F05=101.5_#F06=96"
# (name, the sample's options, the default session's lines changed for ocohost)
CASES = [
    ("sent at once", [], {}),
    ("confirmed", ["--param", ASKING, "--confirm", "yes"],
     {"send_directly = true": "send_directly = false\n\n[confirm]\naccept = true\nafter = 0"}),
    ("refused", ["--param", ASKING, "--confirm", "no"],
     {"send_directly = true": "send_directly = false\n\n[confirm]\naccept = false\nafter = 0"}),
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def events(done, encoding, who):
    if done.returncode != 0:
        fail(f"{who} exited {done.returncode}\n{done.stdout.decode(encoding, 'replace')}\n"
             f"{done.stderr.decode(encoding, 'replace')}")
    text = done.stdout.decode(encoding)
    return [re.sub(r"batch [0-9a-f]+", "batch <batch>", line)
            for line in text.splitlines() if EVENT.match(line)]


def session(examples, into, edits):
    """The default session with its lines edited, beside a copy of its ticks in into."""
    with open(os.path.join(examples, "default.toml"), encoding="utf-8") as f:
        text = f.read()
    for old, new in edits.items():
        if old not in text:
            fail(f"the default session has no line {old!r}")
        text = text.replace(old, new)
    shutil.copy(os.path.join(examples, "default_ticks.csv"), into)
    with open(os.path.join(into, "default.toml"), "w", encoding="utf-8") as f:
        f.write(text)
    return os.path.join(into, "default.toml")


def compare(name, sample, ocohost):
    if not any(kind in line for line in ocohost for kind in ("  send ", "  confirm ")):
        fail(f"{name}: ocohost neither sent nor asked: not the default session?\n"
             + "\n".join(ocohost))
    if sample != ocohost:
        fail(f"{name}: the sample host's events differ from ocohost's.\n-- ocohost:\n"
             + "\n".join(ocohost) + "\n-- sample host:\n" + "\n".join(sample))
    print(f"-- {name}\n" + "\n".join(sample))


def native(args):
    examples = os.path.join(args.root, "examples")
    with tempfile.TemporaryDirectory() as work:
        for i, (name, options, edits) in enumerate(CASES):
            into = os.path.join(work, str(i))
            os.makedirs(into)
            sample = subprocess.run([args.sample, "--hidden", "--plugin", args.plugin, "--ticks",
                                     os.path.join(examples, "default_ticks.csv")] + options,
                                    capture_output=True, timeout=240)
            ocohost = subprocess.run([args.ocohost, "--no-progress", session(examples, into, edits)],
                                     capture_output=True, timeout=240)
            # The plug-in's texts as they are, CP950; ocohost's in UTF-8.
            compare(name, events(sample, "cp950", "sample_host"), events(ocohost, "utf-8", "ocohost"))


def snapshot(folder):
    sized = {}
    for top, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(top, name)
            sized[os.path.relpath(path, folder)] = os.path.getsize(path)
    return sized


def win32(args):
    shutil.rmtree(args.work, ignore_errors=True)
    home = os.path.join(args.work, FOLDER)
    locale_root = os.path.join(args.work, "locale")
    os.makedirs(locale_root)
    make_locale(args.localedef, locale_root, LOCALE)
    program = unpack(args.zip, home)
    before = snapshot(program)
    out = os.path.join(home, "範例 建置")
    built = subprocess.run(["sh", os.path.join(program, "sdk", "sample", "build.sh"), out],
                           env=dict(os.environ, CXX=args.cxx), capture_output=True, timeout=240)
    if built.returncode != 0:
        fail("the sample does not build from the package:\n" + built.stdout.decode(errors="replace")
             + built.stderr.decode(errors="replace"))
    if snapshot(program) != before:
        fail("building the sample changed the package's folder")
    env = dict(os.environ, LC_ALL=LOCALE, LOCPATH=locale_root,
               WINEPREFIX=os.path.join(args.work, "wineprefix"))
    examples = os.path.join(program, "examples")
    try:
        for i, (name, options, edits) in enumerate(CASES):
            into = os.path.join(home, f"會話 {i}")
            os.makedirs(into)
            session(examples, into, edits)
            # Paths relative to the package's folder: the command line is in the ANSI code page.
            sample = subprocess.run([args.wine, os.path.join(out, "sample_host.exe"), "--hidden",
                                     "--ticks", "examples\\default_ticks.csv"] + options,
                                    cwd=program, env=env, capture_output=True, timeout=240)
            ocohost = subprocess.run([args.wine, os.path.join(program, "ocohost.exe"),
                                      "--no-progress", f"..\\會話 {i}\\default.toml"],
                                     cwd=program, env=env, capture_output=True, timeout=240)
            compare(name, events(sample, "cp950", "sample_host.exe"),
                    events(ocohost, "utf-8", "ocohost.exe"))
    finally:
        subprocess.run([args.wineserver, "-w"], env=env)
    print(f"the sample host built and run from {program}")


def main():
    parser = argparse.ArgumentParser()
    for option in ["--root", "--sample", "--plugin", "--ocohost", "--zip", "--work", "--cxx",
                   "--wine", "--wineserver", "--localedef"]:
        parser.add_argument(option)
    args = parser.parse_args()
    if args.zip:
        win32(args)
    else:
        native(args)


if __name__ == "__main__":
    main()
