#!/usr/bin/env python3
"""Runs the level pipeline: designs the boards of every level (both steps), measures each one in the
real game, writes the catalogue (step lists, index configurations, time limits, difficulty rates), the
report and the contact sheet. The work is spread over processes, one level at a time each.

usage: tools/level-pipeline.py [--jobs 3] [--levels 1-100] [--games 200] [--evaluations 20000]
                               [--skip-design] [--skip-measure] [--tool PATH]
Run from the repository root; it builds plankora-levels first (build/release).
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(ROOT, "build", "release", "plankora-levels")


def run(args, log):
    with open(log, "w") as out:
        done = subprocess.run([TOOL] + args, cwd=ROOT, stdout=out, stderr=subprocess.DEVNULL)
    with open(log) as text:
        return done.returncode, text.read()


def per_level(command, first, last, jobs, extra, work):
    os.makedirs(os.path.join(work, "logs"), exist_ok=True)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {}
        for level in range(first, last + 1):
            log = os.path.join(work, "logs", "%s_%03d.txt" % (command, level))
            futures[pool.submit(run, [command, "--levels", "%d-%d" % (level, level), "--work", work] + extra, log)] = level
        for future in concurrent.futures.as_completed(futures):
            code, text = future.result()
            sys.stdout.write(text)
            sys.stdout.flush()
            if code != 0:
                failed.append(futures[future])
    return sorted(failed)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--levels", default="1-100")
    parser.add_argument("--games", type=int, default=200)
    parser.add_argument("--evaluations", type=int, default=20000)
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "levels"))
    parser.add_argument("--skip-design", action="store_true")
    parser.add_argument("--skip-measure", action="store_true")
    parser.add_argument("--tool", help="a built plankora-levels to run instead of building one")
    args = parser.parse_args()
    global TOOL
    first, _, last = args.levels.partition("-")
    first, last = int(first), int(last or first)

    if args.tool:
        TOOL = os.path.abspath(args.tool)
    else:
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "build/release", "-j%d" % args.jobs, "--target", "plankora-levels"], cwd=ROOT,
                       check=True, stdout=subprocess.DEVNULL)
    if not args.skip_design:
        failed = per_level("build", first, last, args.jobs, ["--evaluations", str(args.evaluations)], args.work)
        if failed:
            print("no board met the goal for levels", failed)
            return 1
    if not args.skip_measure:
        failed = per_level("measure", first, last, args.jobs, ["--games", str(args.games)], args.work)
        if failed:
            print("measuring failed for levels", failed)
            return 1
    for command in ("catalogue", "report"):
        code = subprocess.run([TOOL, command, "--levels", str(last), "--work", args.work], cwd=ROOT,
                              stderr=subprocess.DEVNULL).returncode
        if code != 0:
            print(command, "failed")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
