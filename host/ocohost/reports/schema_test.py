#!/usr/bin/env python3
"""Every --json document the suite makes, and a sweep's CSV, against the schemas shipped in
schemas/, with a real validator: the bundled sessions, the test sessions, a session gen_ticks.py
walks over two days, and the default session with lots and costs of other kinds.

usage: schema_test.py OCOHOST SOURCE_DIR WORK_DIR
"""
import csv
import glob
import json
import os
import shutil
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    sys.exit("python3-jsonschema is missing: scripts/setup native installs it")


def variants(examples, work):
    """The default session with a lot other than its type's and with costs on sells and lots."""
    with open(os.path.join(examples, "default.toml"), encoding="utf-8") as f:
        text = f.read().replace('"default_ticks.csv"',
                                json.dumps(os.path.join(examples, "default_ticks.csv")))
    changes = {
        "stock_lot_1": [("lot = 1000", "lot = 1"), ("volume = 5000", "volume = 500")],
        "future_lot_50": [('type = "stock"', 'type = "future"'), ("lot = 1000", "lot = 50"),
                          ("volume = 5000", "volume = 120"), ("fee_per_lot = 0", "fee_per_lot = 15")],
        "sell": [('side = "B"', 'side = "S"')],
    }
    for name, edits in changes.items():
        out = text
        for old, new in edits:
            assert old in out, old
            out = out.replace(old, new)
        path = os.path.join(work, name + ".toml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(out)
        yield path


def walked(source, work):
    """The test session without ticks of its own, walked by gen_ticks.py over two days."""
    folder = os.path.join(work, "walked")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "session.toml")
    shutil.copy(os.path.join(source, "host/ocohost/testdata/unseen.toml"), path)
    subprocess.run([sys.executable, os.path.join(source, "examples/gen_ticks.py"), path,
                    "--days", "2", "--seed", "5", "--per-minute", "6"], check=True,
                   capture_output=True)
    return path


def main():
    ocohost, source, work = sys.argv[1:4]
    source = os.path.abspath(source)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    schemas = os.path.join(source, "schemas")
    with open(os.path.join(schemas, "ocohost-report.v3.schema.json"), encoding="utf-8") as f:
        report = json.load(f)
    with open(os.path.join(schemas, "ocohost-sweep-csv.v3.schema.json"), encoding="utf-8") as f:
        sweep = json.load(f)
    for schema in (report, sweep):
        jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(report)
    examples = os.path.join(source, "examples")
    sessions = sorted(glob.glob(os.path.join(examples, "*.toml")))
    sessions += [p for p in sorted(glob.glob(os.path.join(source, "host/ocohost/testdata/*.toml")))
                 if not p.endswith("unseen.toml")]
    sessions += list(variants(examples, work)) + [walked(source, work)]
    failures = []
    docs = []
    for i, session in enumerate(sessions):
        out = os.path.join(work, "%d.json" % i)
        run = subprocess.run([ocohost, session, "--quiet", "--no-progress", "--seed", "1",
                              "--json", out], capture_output=True, text=True)
        if run.returncode != 0:
            failures.append("%s: exit %d: %s" % (session, run.returncode, run.stderr))
            continue
        with open(out, encoding="utf-8") as f:
            doc = json.load(f)
        docs.append(doc)
        for error in sorted(validator.iter_errors(doc), key=lambda e: list(e.path))[:5]:
            failures.append("%s: %s: %s" % (session, "/".join(map(str, error.path)),
                                            error.message[:300]))
        named = os.path.join(schemas, str(doc.get("schema")))
        if not os.path.isfile(named):
            failures.append("%s: names the schema %s, which schemas/ lacks" % (session, named))
    # A key the schema does not know fails it: the output is closed where it is.
    if docs:
        drifted = json.loads(json.dumps(docs[0]))
        drifted.get("summary", drifted.get("totals"))["surprise"] = 1
        if validator.is_valid(drifted):
            failures.append("an unknown key in the summary passes the schema")

    table = os.path.join(work, "sweep.csv")
    run = subprocess.run([ocohost, "sweep", os.path.join(examples, "default.toml"),
                          "--price1", "100:101:0.5", "--price2", "96:97:1", "--workers", "2",
                          "--no-progress", "--out", table], capture_output=True, text=True)
    if run.returncode != 0:
        failures.append("sweep: exit %d: %s" % (run.returncode, run.stderr))
    else:
        rows = validator_rows(table, sweep, failures)
        if rows == 0:
            failures.append("sweep: no rows")
    if failures:
        sys.exit("\n".join(failures))
    print("%d documents and a sweep valid" % len(docs))


def validator_rows(table, schema, failures):
    validator = jsonschema.Draft202012Validator(schema)
    with open(table, newline="", encoding="utf-8") as f:
        reader = csv.DictReader(f)
        if reader.fieldnames != list(schema["properties"]):
            failures.append("sweep: header %s, the schema's columns %s"
                            % (reader.fieldnames, list(schema["properties"])))
        n = 0
        for n, row in enumerate(reader, 1):
            for error in validator.iter_errors(row):
                failures.append("sweep row %d: %s" % (n, error.message[:300]))
    return n


if __name__ == "__main__":
    main()
