#!/usr/bin/env python3
"""What the headless trace costs: 20,000 games of 10 picks at a bet of 4, run with and without
--trace in pairs on one core, compared pair by pair on the processes' CPU time (user and
system, from the kernel's accounting of each ended process). Beside them, the floor that the
trace's own contract sets: the same trace's bytes written again by keno_trace_writes, one
write at each input wait as the game writes them, and nothing else.

Run from the source directory after a build:
  python3 perf/trace_cost.py [--pairs 20] [--games 20000] [--cpu 4] [--dir DIR] [--to-null]
The traces are written in DIR (by default a new folder under the system's temporary folder),
each to a new file, so that a run appends to a file as a player's run does. With --to-null they
go to /dev/null instead: the game's own share of the cost, without the file system's (and
without the floor, which has no file to write again).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile

BUILD = os.environ.get("KENO_BUILD", "build")
KENO = os.path.abspath(os.path.join(BUILD, "keno"))
TRACE_WRITES = os.path.abspath(os.path.join(BUILD, "perf", "keno_trace_writes"))
PICKS = [5, 17, 23, 34, 41, 48, 56, 62, 71, 80]


def on_cpu(cpu):
    return lambda: os.sched_setaffinity(0, {cpu})


def cpu_of(command, cpu, cwd):
    """The CPU seconds (user, system) of one run of `command` on core `cpu`."""
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, preexec_fn=on_cpu(cpu))
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise SystemExit(f"{command[0]} ended with status {process.returncode}")
    return usage.ru_utime, usage.ru_stime


def writes_of(trace, cpu, cwd):
    """The CPU seconds (user, system) of the trace's writes alone, as keno_trace_writes times them."""
    again = os.path.join(cwd, "again.jsonl")
    out = subprocess.run([TRACE_WRITES, trace, again], cwd=cwd, check=True, capture_output=True, text=True,
                         preexec_fn=on_cpu(cpu)).stdout
    os.remove(again)
    user, system = out.split()
    return float(user), float(system)


def cpu(runs):
    """User and system time added, run by run."""
    return [user + system for user, system in runs]


def summary(values, unit=""):
    return f"median {statistics.median(values):.3f}{unit} (min {min(values):.3f}, max {max(values):.3f})"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--pairs", type=int, default=20)
    ap.add_argument("--games", type=int, default=20_000)
    ap.add_argument("--cpu", type=int, default=min(4, os.cpu_count() - 1))
    ap.add_argument("--dir", help="where the runs take place and their traces are written")
    ap.add_argument("--to-null", action="store_true", help="trace to /dev/null")
    args = ap.parse_args()

    work = args.dir or tempfile.mkdtemp(prefix="keno-trace-cost-")
    os.makedirs(work, exist_ok=True)
    script = os.path.join(work, "games.script")
    with open(script, "w") as f:
        f.write("key Enter\nkey 4\n" + "key S\n" * args.games + "key Q\n")
    picks = "".join(f"{n}\r\n" for n in PICKS).encode()

    def run(traced, i):
        # Each run starts from the same picks file, as the game saves it when a run ends.
        with open(os.path.join(work, "DUDE10.DAT"), "wb") as f:
            f.write(picks)
        trace = os.devnull if args.to_null else os.path.join(work, f"trace-{i}.jsonl")
        command = [KENO, "--headless", "--script", script, "--dir", work, "--clock", "86000.00"]
        return cpu_of(command + (["--trace", trace] if traced else []), args.cpu, work)

    traced, untraced, floors = [], [], []
    for i in range(args.pairs):
        # Turn about, so that neither side always runs first.
        order = [True, False] if i % 2 == 0 else [False, True]
        for side in order:
            (traced if side else untraced).append(run(side, i))
        if not args.to_null:
            trace = os.path.join(work, f"trace-{i}.jsonl")
            floors.append(writes_of(trace, args.cpu, work))
            os.remove(trace)

    ratios = [t / u for t, u in zip(cpu(traced), cpu(untraced))]
    floor_ratios = [1 + f / u for f, u in zip(cpu(floors), cpu(untraced))]
    print(f"{args.games} games of 10 picks at a bet of 4, {args.pairs} pairs on CPU {args.cpu}, "
          f"the traces to {'/dev/null' if args.to_null else 'files in ' + work}, "
          f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs")
    print(f"untraced: CPU {summary(cpu(untraced), ' s')}, system {summary([s for _, s in untraced], ' s')}")
    print(f"traced:   CPU {summary(cpu(traced), ' s')}, system {summary([s for _, s in traced], ' s')}")
    print(f"traced against untraced, pair by pair: {summary(ratios)}")
    if floors:
        print(f"the trace's writes alone: CPU {summary(cpu(floors), ' s')}, system "
              f"{summary([s for _, s in floors], ' s')}; 1 + that against untraced: {summary(floor_ratios)}")
    if not args.dir:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
