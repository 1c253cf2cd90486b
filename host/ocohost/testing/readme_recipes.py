"""Runs the sweep and tick commands the README shows, as written, in a scratch copy of examples/:
every fenced command of its "Your own ticks" section but the Slurm and GNU parallel recipes
(those need their own machinery). Optional parts in [brackets] are left out.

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
for block in re.findall(r"```\n(.*?)```", section, re.S):
    if "sbatch" in block or "parallel " in block:
        continue
    commands += [c.strip() for c in block.replace("\\\n", " ").splitlines() if c.strip()]
if len(commands) < 4:
    sys.exit(f"only {len(commands)} commands found: {commands}")

shutil.rmtree(work, ignore_errors=True)
shutil.copytree(os.path.join(root, "examples"), os.path.join(work, "examples"))
for command in commands:
    run = re.sub(r"\s*\[[^\]]*\]", "", command)
    run = run.replace("build/native-release/bin/ocohost", ocohost)
    run = re.sub(r"^examples/gen_ticks\.py", f"{sys.executable} examples/gen_ticks.py", run)
    print("$", command, flush=True)
    result = subprocess.run(run, shell=True, cwd=work, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"exit {result.returncode}: {run}\n{result.stdout}{result.stderr}")
# What the sweep recipe leaves.
for name in ("sweep.csv", "sweep.svg"):
    if not os.path.getsize(os.path.join(work, name)):
        sys.exit(f"{name} is empty")
print(f"{len(commands)} commands ran")
