#!/usr/bin/env python3
"""The --html page in a real headless browser, at a desktop's 1366x768 and a phone's 390x844: it
renders, its script runs without a word on the console, it fetches nothing (the chart library
comes from the page itself), the result's figures are the --json document's and stand in the
first screen, nothing overflows sideways at 390 px, and the chart's markers are the JSON's events,
one per firing, send and fill, at their own times and prices.

html_render_test.py OCOHOST EXAMPLES WORKDIR. The browser is $OCO_CHROMIUM, else chromium on PATH
(scripts/setup installs it). Without one the test fails and says why, unless OCO_SKIP_BROWSER=1
asks to skip it (exit code 77, which ctest counts as skipped). Screenshots of every page at both
sizes stay in WORKDIR.
"""
import base64
import collections
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SIZES = [(1366, 768), (390, 844)]
# What the page tells of itself once its script ran.
PROBE = """(function () {
  var root = document.documentElement;
  var out = {width: innerWidth, height: innerHeight, overflow: root.scrollWidth - root.clientWidth,
             library: typeof LightweightCharts,
             sources: document.querySelectorAll('script[src], link[href], img[src]').length,
             canvases: document.querySelectorAll('.chart canvas').length,
             ready: document.body.getAttribute('data-ready'), figures: [],
             dom: document.documentElement.outerHTML};
  document.querySelectorAll('#headline dd').forEach(function (dd) {
    var r = dd.getBoundingClientRect();
    out.figures.push({key: dd.getAttribute('data-key'), bottom: r.bottom, right: r.right});
  });
  return out;
})()"""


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


class Browser:
    """Headless chromium driven over its DevTools pipe (no window-size floor, as --window-size
    has, and the network switched off for real)."""

    def __init__(self, chromium):
        self.profile = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        to_chromium, self.out = os.pipe()
        self.inp, from_chromium = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile.name, "--remote-debugging-pipe",
                "--host-resolver-rules=MAP * ~NOTFOUND"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")

        def fds():
            os.dup2(to_chromium, 3)
            os.dup2(from_chromium, 4)

        self.proc = subprocess.Popen(args, preexec_fn=fds, pass_fds=(3, 4),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chromium)
        os.close(from_chromium)
        self.buffer, self.next_id, self.events = b"", 0, []

    def _read(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.inp, 1 << 16)
            if not chunk:
                sys.exit("chromium closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    sys.exit("%s: %s" % (method, reply["error"]))
                return reply["result"]
            self.events.append(reply)

    def wait(self, method):
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i)
            self.events.append(self._read())

    def open(self, page, size, screenshot=None):
        """The probe's answer for the page at this viewport, and the console's lines."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.events = []
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(domain + ".enable", session)
        self.call("Network.emulateNetworkConditions", session, offline=True, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)
        self.call("Emulation.setDeviceMetricsOverride", session, width=size[0], height=size[1],
                  deviceScaleFactor=1, mobile=size[0] < 600)
        self.call("Page.navigate", session, url="file://" + page)
        self.wait("Page.loadEventFired")
        # The charts size themselves on the next frames.
        self.call("Runtime.evaluate", session, awaitPromise=True,
                  expression="new Promise(function (r) { setTimeout(r, 300); })")
        probe = self.call("Runtime.evaluate", session, expression=PROBE,
                          returnByValue=True)["result"]["value"]
        if screenshot:
            with open(screenshot, "wb") as f:
                f.write(base64.b64decode(self.call("Page.captureScreenshot", session)["data"]))
        console = []
        for event in self.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.exceptionThrown":
                console.append(params["exceptionDetails"].get("exception", {}).get(
                    "description", params["exceptionDetails"]["text"]))
            elif method == "Runtime.consoleAPICalled":
                console.append(" ".join(str(a.get("value")) for a in params["args"]))
            elif method == "Log.entryAdded":
                console.append(params["entry"]["text"])
            elif method == "Network.requestWillBeSent" and not params["request"]["url"].startswith(
                    ("file:", "data:", "about:")):
                console.append("fetched " + params["request"]["url"])
        self.call("Target.closeTarget", targetId=target)
        return probe, console

    def close(self):
        os.write(self.out, json.dumps({"id": 0, "method": "Browser.close"}).encode() + b"\0")
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.profile.cleanup()


def expected_markers(doc):
    """(kind, time, price) of every event the chart must mark, from the --json document."""
    marks = [("fired", e["time"], e["price"]) for e in doc["events"] if e["kind"] == "fired"]
    for o in doc["orders"]:
        send = o["send_price"] if o["send_price"] is not None else o["price"]
        marks.append(("send", o["send_time"], send if send else None))
        marks += [("fill", f["time"], f["price"]) for f in o["fills"]]
    return marks


def check_markers(name, doc, dom):
    got = [(k, t, float(p)) for k, t, p in re.findall(
        r'<li data-kind="(\w+)" data-time="([^"]+)" data-price="([^"]+)"', dom)]
    want = expected_markers(doc)
    failures = []
    # A send at no price of its own is drawn at the market's: its time is what must agree.
    if sorted((k, t) for k, t, _ in got) != sorted((k, t) for k, t, _ in want):
        failures.append("%s: the chart marks %s, the JSON's events are %s" % (
            name, sorted((k, t) for k, t, _ in got), sorted((k, t) for k, t, _ in want)))
    priced = collections.Counter((k, t, p) for k, t, p in want if p is not None)
    drawn = collections.Counter((k, t, p) for k, t, p in got if (k, t, p) in priced)
    if drawn != priced:
        failures.append("%s: markers at other prices than the events': %s" % (
            name, sorted((priced - drawn).elements())))
    return failures


def check_page(name, summary, probe, size):
    failures = []
    where = "%s at %dx%d" % ((name,) + size)
    if probe["library"] != "object" or probe["canvases"] == 0:
        failures.append("%s: the chart library did not load from the page (%s, %d canvases)" %
                        (where, probe["library"], probe["canvases"]))
    if probe["sources"]:
        failures.append("%s: %d elements load from elsewhere" % (where, probe["sources"]))
    if probe["width"] != size[0]:
        failures.append("%s: the page is drawn %d px wide (zoomed out to fit)" % (where,
                                                                               probe["width"]))
    if probe["overflow"] > 0:
        failures.append("%s: the page is %d px wider than the window" % (where, probe["overflow"]))
    for figure in probe["figures"]:
        if figure["key"] in ("pnl", "max_drawdown", "fired_price", "position_lots") and (
                figure["bottom"] > probe["height"] or figure["right"] > probe["width"]):
            failures.append("%s: %s is not in the first screen" % (where, figure["key"]))
    return failures


def check_figures(name, summary, dom):
    failures = []
    shown = dict(re.findall(r'data-key="(\w+)" data-value="([^"]*)"', dom))
    if not shown:
        failures.append("%s: no figures on the page" % name)
    for key, text in shown.items():
        want = summary["confirmation"]["delay_seconds"] if key == "confirmation_delay" and \
            summary["confirmation"] else summary.get(key)
        got = None if text == "null" else float(text)
        if (want is None) != (got is None) or (got is not None and abs(got - want) > 1e-9):
            failures.append("%s: %s is %s on the page, %s in the JSON" % (name, key, text, want))
    orders = len(re.findall(r"<tr>", dom.split('id="orders"')[1].split("</table>")[0])) - 1
    if orders != summary["orders"]:
        failures.append("%s: %d order rows for %d orders" % (name, orders, summary["orders"]))
    return failures


def sessions(examples, work):
    """The bundled pages, one filling in parts, one over five trading days, one that never
    fires."""
    with open(os.path.join(examples, "default.toml"), encoding="utf-8") as f:
        default = f.read()
    ticks = os.path.abspath(os.path.join(examples, "default_ticks.csv"))
    parts = os.path.join(work, "parts.toml")
    with open(parts, "w", encoding="utf-8") as f:
        f.write(re.sub(r'(?m)^ticks = .*$', 'ticks = "%s"' % ticks, default) +
                "\n[market]\nlots_per_tick = 1\n")
    five = os.path.join(work, "five.toml")
    with open(five, "w", encoding="utf-8") as f:
        f.write(re.sub(r'(?m)^ticks = .*$', 'ticks = "five_ticks.csv"', default))
    subprocess.run([sys.executable, os.path.join(examples, "gen_ticks.py"), five, "--own-walk",
                    "--days", "5", "--per-minute", "5", "--out",
                    os.path.join(work, "five_ticks.csv")], check=True, capture_output=True)
    # Prices the market never reaches: nothing fires, nothing fills, no drawdown.
    quiet = os.path.join(work, "quiet.toml")
    with open(quiet, "w", encoding="utf-8") as f:
        f.write(re.sub(r'(?m)^price2 = .*$', 'price2 = "1"', re.sub(
            r'(?m)^price1 = .*$', 'price1 = "999"', open(parts, encoding="utf-8").read())))
    return [os.path.join(examples, "default.toml"), os.path.join(examples, "price2.toml"),
            parts, five, quiet]


def main():
    ocohost, examples, work = sys.argv[1:4]
    work = os.path.abspath(work)
    os.makedirs(work, exist_ok=True)
    chrome = Browser(browser())
    failures = []
    for session in sessions(examples, work):
        name = os.path.splitext(os.path.basename(session))[0]
        base = os.path.join(work, name)
        subprocess.run([ocohost, session, "--quiet", "--seed", "1", "--html", base + ".html",
                        "--json", base + ".json"], check=True, cwd=os.path.dirname(session),
                       stderr=subprocess.DEVNULL)
        with open(base + ".json", encoding="utf-8") as f:
            doc = json.load(f)
        for size in SIZES:
            probe, console = chrome.open(base + ".html", size, "%s_%dx%d.png" % ((base,) + size))
            if console:
                failures.append("%s: the console says:\n  %s" % (name, "\n  ".join(console)))
            failures += check_page(name, doc["summary"], probe, size)
        dom = probe["dom"]
        if probe["ready"] != "yes":
            failures.append("%s: the page did not render (its script did not finish)" % name)
        failures += check_figures(name, doc["summary"], dom)
        failures += check_markers(name, doc, dom)
        if name == "parts" and sum(len(o["fills"]) for o in doc["orders"]) <= len(doc["orders"]):
            failures.append("parts: the orders did not fill in parts")
        if name == "five" and not re.search(r"<td>2024-01-\d\d \d\d:\d\d:\d\d</td>", dom):
            failures.append("five: the orders' times carry no date over five days")
    # The console check itself: a page whose script fails must be caught.
    with open(os.path.join(work, "default.html"), encoding="utf-8") as f:
        page = f.read()
    broken = os.path.join(work, "broken.html")
    with open(broken, "w", encoding="utf-8") as f:
        f.write(page.replace("<script>", "<script>undefinedFunction();", 1))
    if not chrome.open(broken, SIZES[0])[1]:
        failures.append("a script error did not reach the console check")
    chrome.close()
    if failures:
        sys.exit("\n".join(failures))
    print("ok: 5 pages at %d sizes" % len(SIZES))


if __name__ == "__main__":
    main()
