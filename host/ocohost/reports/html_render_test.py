#!/usr/bin/env python3
"""The --html page in a real headless browser: it renders, its script runs without a word on the
console, it fetches nothing, and the figures on the page are the --json document's.

html_render_test.py OCOHOST EXAMPLES WORKDIR. The browser is $OCO_CHROMIUM, else chromium on PATH
(scripts/setup installs it). Without one the test fails and says why, unless OCO_SKIP_BROWSER=1
asks to skip it (exit code 77, which ctest counts as skipped).
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SESSIONS = ["default.toml", "price2.toml"]


def browser():
    path = os.environ.get("OCO_CHROMIUM") or shutil.which("chromium") or shutil.which(
        "chromium-browser")
    if path:
        return path
    if os.environ.get("OCO_SKIP_BROWSER") == "1":
        print("skipped: no chromium and OCO_SKIP_BROWSER=1")
        sys.exit(77)
    sys.exit("no chromium on PATH and OCO_CHROMIUM not set: scripts/setup browser installs it "
             "(or OCO_SKIP_BROWSER=1 skips this test)")


def render(chromium, page):
    """The DOM after the page's script ran, and the console's lines."""
    with tempfile.TemporaryDirectory() as profile:
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--enable-logging=stderr", "--v=0",
                # Any fetch fails, and says so on the console.
                "--host-resolver-rules=MAP * ~NOTFOUND"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        run = subprocess.run(args + ["--dump-dom", "file://" + page], capture_output=True,
                             text=True, timeout=120)
    if run.returncode != 0:
        sys.exit("%s: chromium exited %d\n%s" % (page, run.returncode, run.stderr[-2000:]))
    console = [line for line in run.stderr.splitlines() if ":CONSOLE" in line]
    return run.stdout, console


def main():
    ocohost, examples, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    chromium = browser()
    failures = []
    for session in SESSIONS:
        base = os.path.join(work, os.path.splitext(session)[0])
        subprocess.run([ocohost, os.path.join(examples, session), "--quiet", "--seed", "1",
                        "--html", base + ".html", "--json", base + ".json"], check=True,
                       cwd=examples)
        with open(base + ".json", encoding="utf-8") as f:
            summary = json.load(f)["summary"]
        dom, console = render(chromium, base + ".html")
        if console:
            failures.append("%s: the console says:\n  %s" % (session, "\n  ".join(console)))
        if 'data-ready="yes"' not in dom or "<svg" not in dom:
            failures.append("%s: the page did not render (its script did not finish)" % session)
        shown = dict(re.findall(r'data-key="(\w+)" data-value="([^"]*)"', dom))
        if not shown:
            failures.append("%s: no figures on the page" % session)
        for key, text in shown.items():
            want = summary.get(key)
            got = None if text == "null" else float(text)
            if (want is None) != (got is None) or (got is not None and abs(got - want) > 1e-9):
                failures.append("%s: %s is %s on the page, %s in the JSON" %
                                (session, key, text, want))
        orders = dom.count("</tr>") - len(shown) - len(summary["days"]) - 2  # the two head rows
        if orders != summary["orders"]:
            failures.append("%s: %d order rows for %d orders" % (session, orders,
                                                                 summary["orders"]))
    # The console check itself: a page whose script fails must be caught.
    with open(os.path.join(work, "default.html"), encoding="utf-8") as f:
        page = f.read()
    broken = os.path.join(work, "broken.html")
    with open(broken, "w", encoding="utf-8") as f:
        f.write(page.replace("<script>", "<script>undefinedFunction();", 1))
    if not render(chromium, broken)[1]:
        failures.append("a script error did not reach the console check")
    if failures:
        sys.exit("\n".join(failures))
    print("ok: %d pages" % len(SESSIONS))


if __name__ == "__main__":
    main()
