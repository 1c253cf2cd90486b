"""Runs the sweep and tick commands the README shows, as written, in a scratch copy of examples/:
every fenced command of its "Your own ticks" section but the Slurm recipe (scripts/slurm_sweep
runs that one). Optional parts in [brackets] are left out. The GNU parallel recipe runs on this
machine alone (-S :, no ssh), its session a copy of the default one, and must end with the file
the single sweep writes, byte for byte.

readme_recipes.py README OCOHOST WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys

readme, ocohost, work = sys.argv[1:4]
root = os.path.dirname(os.path.abspath(readme))
text = open(readme, encoding="utf-8").read()
section = text[text.index("## Your own ticks"):]
section = section[:section.index("\n## ", 1)]

commands = []
parallel = []
for block in re.findall(r"```\n(.*?)```", section, re.S):
    if "sbatch" in block:
        continue
    lines = [c.strip() for c in block.replace("\\\n", " ").splitlines() if c.strip()]
    if "parallel " in block:
        parallel = lines
    else:
        commands += lines
if not parallel:
    sys.exit("no GNU parallel recipe found")
if len(commands) < 4:
    sys.exit(f"only {len(commands)} commands found: {commands}")

shutil.rmtree(work, ignore_errors=True)
shutil.copytree(os.path.join(root, "examples"), os.path.join(work, "examples"))
# A --state recipe's market's ledger: this run's own, never the user's.
ledger_env = dict(os.environ, OCOHOST_LEDGER=os.path.join(work, "ledger"))
for command in commands:
    run = re.sub(r"\s*\[[^\]]*\]", "", command)
    run = run.replace("build/native-release/bin/ocohost", ocohost)
    run = re.sub(r"^examples/gen_ticks\.py", f"{sys.executable} examples/gen_ticks.py", run)
    print("$", command, flush=True)
    result = subprocess.run(run, shell=True, cwd=work, capture_output=True, text=True,
                            env=ledger_env)
    if result.returncode != 0:
        sys.exit(f"exit {result.returncode}: {run}\n{result.stdout}{result.stderr}")
    # The project's own walks are clean, and a run shown to a reader shows something.
    if "repeat a row" in result.stdout + result.stderr:
        sys.exit(f"the generated ticks repeat rows: {run}\n{result.stderr}")
    if " sweep " not in run and run.startswith(ocohost) and not result.stdout.strip():
        sys.exit(f"prints nothing: {run}")
# What the sweep recipe leaves.
for name in ("sweep.csv", "sweep.svg"):
    if not os.path.getsize(os.path.join(work, name)):
        sys.exit(f"{name} is empty")

# GNU parallel over "hosts" that are this machine, then the same sweep as one run.
here = os.path.join(work, "parallel")
os.makedirs(here)
for name in ("default.toml", "default_ticks.csv"):
    shutil.copy(os.path.join(root, "examples", name), here)
os.rename(os.path.join(here, "default.toml"), os.path.join(here, "my.toml"))
for command in parallel:
    run = command.replace("build/native-release/bin/ocohost", ocohost)
    run = re.sub(r"^parallel -S \S+", "parallel --will-cite -S :", run)
    print("$", command, flush=True)
    result = subprocess.run(run, shell=True, cwd=here, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"exit {result.returncode}: {run}\n{result.stdout}{result.stderr}")
single = re.search(r"sweep my\.toml --price1 \S+ --price2 \S+", parallel[0]).group(0).split()
subprocess.run([ocohost] + single + ["--out", "single.csv", "--no-progress"], cwd=here, check=True,
               stdout=subprocess.DEVNULL)
merged = open(os.path.join(here, "sweep.csv"), "rb").read()
if merged != open(os.path.join(here, "single.csv"), "rb").read():
    sys.exit("GNU parallel's shards, merged, differ from the single sweep")
rows = merged.count(b"\n") - 1
print(f"{len(commands)} commands ran; GNU parallel's {rows} rows are the single sweep's")
