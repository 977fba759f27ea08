"""Runs commands in turn, N rounds, and prints for each its best wall time
and its peak resident memory, as JSON: [{"seconds": s, "peak_bytes": b}].

usage: best_of.py ROUNDS JSON_LIST_OF_ARGV

Commands alternate within each round, so a machine busy with other work
slows all of them alike. Output goes to /dev/null; a command that fails
stops the run.
"""
import json
import os
import subprocess
import sys
import tempfile
import time


def run_once(argv):
    with tempfile.TemporaryFile() as errors:
        start = time.perf_counter()
        process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            errors.seek(0)
            sys.exit("command failed (%d): %s\n%s" % (process.returncode, " ".join(argv),
                                                      errors.read().decode(errors="replace")))
    return elapsed, usage.ru_maxrss * 1024


def main():
    rounds = int(sys.argv[1])
    commands = json.loads(sys.argv[2])
    best = [None] * len(commands)
    peak = [0] * len(commands)
    for _ in range(rounds):
        for i, argv in enumerate(commands):
            seconds, peak_bytes = run_once(argv)
            best[i] = seconds if best[i] is None else min(best[i], seconds)
            peak[i] = max(peak[i], peak_bytes)
    print(json.dumps([{"seconds": s, "peak_bytes": p} for s, p in zip(best, peak)]))


if __name__ == "__main__":
    main()
