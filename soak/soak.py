#!/usr/bin/env python3
"""The soak: one headless run of many games, watched from outside and checked apart from
the game. It plays a plan of segments (a set of picks, entered by keyboard, and a bet, then
that many games with the sound on), samples the process's memory and open file descriptors
as it runs, and recomputes the credits from the trace with credits_check.py. The game writes
its trace into a FIFO that the soak reads, and the soak samples it after every --sample-every
bytes, before it reads on: the game waits for the reader, so the samples are points of the
run, the same on a fast machine and a slow one.

  soak/soak.py [--games 100000] [--segment 1000] [--keno build/keno] [--clock 86000] [--out DIR]
               [--sample-every BYTES] [--flat-memory MIB]

With --out the run takes place in DIR and leaves there what two builds' runs are compared
by, byte for byte: the trace, the state, the saved picks, a screenshot after each segment
and at the end, and a recording of the session.

Fails (exit status 1) when the credits disagree, the run does not end by the player's quit,
no sample saw the run with its trace open (a run too short for its --sample-every), the
descriptors open late in the run differ from those open early, or, with --flat-memory MIB,
the resident memory grows by more than MIB after the first tenth of the run.
"""
import argparse
import json
import os
import pathlib
import select
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import credits_check  # noqa: E402

REPO = pathlib.Path(__file__).resolve().parent.parent

# Pick sets of every size from 1 to 10, and one that names a number twice (it counts two
# picks and one possible hit).
PICK_SETS = [
    [42], [7, 61], [3, 33, 77], [1, 20, 40, 80], [5, 17, 29, 41, 53], [8, 16, 24, 32, 48, 64],
    [2, 13, 27, 38, 49, 60, 71], [10, 11, 12, 13, 14, 15, 16, 17], [9, 18, 27, 36, 45, 54, 63, 72, 79],
    [71, 72, 73, 74, 75, 76, 77, 78, 79, 80], [5, 5, 9],
]


def make_plan(games, segment, clock_hundredths):
    segments = []
    for i in range((games + segment - 1) // segment):
        segments.append({"picks": PICK_SETS[i % len(PICK_SETS)], "bet": i % 4 + 1,
                         "games": min(segment, games - i * segment)})
    return {"clock_hundredths": clock_hundredths, "segments": segments}


def picks_file(picks):
    lines = picks + ([0] if len(picks) < 10 else [])
    return "".join(f"{n}\r\n" for n in lines)


def script_of(plan, shots=None):
    """The script of the plan; with `shots`, a folder, a screenshot there after each segment."""
    lines = []
    previous = None
    for i, segment in enumerate(plan["segments"]):
        if i == 0:
            lines += ["key Enter", f"key {segment['bet']}"]  # the welcome, then the start-up's bet menu
        else:
            if segment["picks"] != previous:
                # Any key turns picking to the keyboard; an empty line ends it before ten.
                lines += ["key E", "key k"]
                for n in segment["picks"]:
                    lines += [f"type {n}", "key Enter"]
                if len(segment["picks"]) < 10:
                    lines.append("key Enter")
            lines += ["key B", f"key {segment['bet']}"]
        lines += ["key S"] * segment["games"]
        if shots is not None:
            lines.append(f"screenshot {shots / f'segment-{i}.png'}")
        previous = segment["picks"]
    lines.append("key Q")
    return "\n".join(lines) + "\n"


class Watch:
    """Samples a process's resident memory, its peak and its open descriptors."""

    def __init__(self, pid):
        self.pid, self.samples, self.peak_kib = pid, [], 0

    def sample(self):
        """Takes one sample, unless the process has ended."""
        try:
            status = pathlib.Path(f"/proc/{self.pid}/status").read_text()
            fields = dict(line.split(":", 1) for line in status.splitlines() if ":" in line)
            rss, peak = int(fields["VmRSS"].split()[0]), int(fields["VmHWM"].split()[0])
            fds = []
            for fd in os.listdir(f"/proc/{self.pid}/fd"):
                try:
                    fds.append(os.readlink(f"/proc/{self.pid}/fd/{fd}"))
                except FileNotFoundError:
                    pass  # closed meanwhile
        except (FileNotFoundError, ProcessLookupError, PermissionError, KeyError):
            return  # ended (an ended process that is not yet waited for has no memory)
        self.peak_kib = max(self.peak_kib, peak)
        self.samples.append((time.monotonic(), rss, sorted(fds)))


def follow_trace(fifo, process, copy, every, watch):
    """Copies the trace from the FIFO the game writes it into to `copy`, and samples the game
    each time `every` more bytes have come, before reading on. The game cannot run further
    ahead of the reader than the FIFO and its own buffers hold (about 130 KiB): it waits for
    the reader. So a sample taken with more trace than that still to come is taken while the
    run plays, with its trace open, whatever the speed of the machine; the samples are points
    of the run, not moments. `fifo` is open for reading, without blocking, before the game
    starts, as a FIFO nobody reads is refused. Returns the bytes copied."""
    ended_r, ended_w = os.pipe()
    waiter = threading.Thread(target=lambda: (process.wait(), os.close(ended_w)), daemon=True)
    waiter.start()
    copied, next_sample, opened, ended = 0, every, False, False
    with open(copy, "wb") as out:
        while True:
            try:
                chunk = os.read(fifo, min(every, 1 << 16))
            except BlockingIOError:
                chunk = None  # the game has the trace open and nothing new in it
            if chunk:
                out.write(chunk)
                copied, opened = copied + len(chunk), True
                if copied >= next_sample:
                    watch.sample()
                    next_sample = copied + every
                continue
            # Nothing to read and no writer: the game closed its trace, or ended before it
            # opened it (the FIFO shows no end before its first writer).
            if chunk == b"" and (opened or ended):
                break
            ready, _, _ = select.select([fifo] + ([] if ended else [ended_r]), [], [])
            ended = ended or ended_r in ready
    waiter.join()
    os.close(ended_r)
    return copied


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--games", type=int, default=100_000)
    ap.add_argument("--segment", type=int, default=1000, help="games per set of picks and bet")
    ap.add_argument("--keno", default=str(REPO / "build" / "keno"))
    ap.add_argument("--clock", type=float, default=86000.0,
                    help="the timer at the start, in seconds after midnight (the default soon wraps)")
    ap.add_argument("--out", metavar="DIR", help="run in DIR and keep the outputs there, with a screenshot and a recording")
    ap.add_argument("--sample-every", type=int, default=64 << 10, metavar="BYTES",
                    help="sample the run each time this many more bytes of its trace have come (default 65536)")
    ap.add_argument("--flat-memory", type=float, metavar="MIB",
                    help="fail if the resident memory grows by more than MIB after the first tenth")
    args = ap.parse_args()

    plan = make_plan(args.games, args.segment, round(args.clock * 100))
    with tempfile.TemporaryDirectory(prefix="keno-soak-") as temporary:
        work = pathlib.Path(args.out or temporary)
        work.mkdir(parents=True, exist_ok=True)
        for kept in ["trace.jsonl", "state.json", "end.png", "session.rec", *work.glob("segment-*.png")]:
            (work / kept).unlink(missing_ok=True)
        (work / "DUDE10.DAT").write_text(picks_file(plan["segments"][0]["picks"]), newline="")
        (work / "soak.script").write_text(script_of(plan, work if args.out else None))
        (work / "plan.json").write_text(json.dumps(plan))
        command = [args.keno, "--headless", "--script", str(work / "soak.script"), "--dir", str(work),
                   "--clock", f"{args.clock:.2f}", "--state", str(work / "state.json")]
        if args.out:
            command += ["--screenshot", str(work / "end.png"), "--record", str(work / "session.rec")]
        with tempfile.TemporaryDirectory(prefix="keno-soak-trace-") as pipes:
            fifo_path = pathlib.Path(pipes) / "trace.jsonl"
            os.mkfifo(fifo_path)
            fifo = os.open(fifo_path, os.O_RDONLY | os.O_NONBLOCK)
            command += ["--trace", str(fifo_path)]
            start = time.monotonic()
            process = subprocess.Popen(command)
            watch = Watch(process.pid)
            trace_bytes = follow_trace(fifo, process, work / "trace.jsonl", args.sample_every, watch)
            os.close(fifo)
            status = process.wait()
            seconds = time.monotonic() - start

        state = json.loads((work / "state.json").read_text())
        credits = credits_check.check(plan, work / "trace.jsonl", state)

    samples = watch.samples
    early = samples[len(samples) // 10] if samples else (0, 0, 0)
    # Descriptors: those open in the first and in the last sample taken while the trace was
    # open (and the recording, with --out), leaving out the files the game opens for a moment
    # in its folder (the picks file and its new copy while it saves, the state file at the
    # end), of which no sample may show more than two, the folder itself (a save reads it for
    # the file's name and syncs it, with one or two descriptors), and the screenshots of --out.
    def passing(fds):
        return [f for f in fds if f.startswith(str(work) + "/") and not f.endswith(("trace.jsonl", "session.rec", ".png"))]
    tracing = [[f for f in s[2] if f not in passing(s[2]) and f != str(work) and not f.endswith(".png")]
               for s in samples if any(f.endswith("trace.jsonl") for f in s[2])]
    fds_early, fds_late = (tracing[0], tracing[-1]) if tracing else (None, None)
    most_passing = max((len(passing(s[2])) for s in samples), default=0)
    report = {
        "games": credits["games"], "seconds": round(seconds, 1),
        "games_per_second": round(credits["games"] / seconds), "peak_rss_mib": round(watch.peak_kib / 1024, 1),
        "rss_mib_at_a_tenth": round(early[1] / 1024, 1),
        "rss_mib_most_after_a_tenth": round(max(s[1] for s in samples[len(samples) // 10:]) / 1024, 1) if samples else None,
        "rss_mib_at_the_end": round(samples[-1][1] / 1024, 1) if samples else None,
        "fds_early": len(fds_early) if fds_early is not None else None,
        "fds_late": len(fds_late) if fds_late is not None else None, "fds_late_open": fds_late,
        "samples": len(samples), "samples_with_the_trace_open": len(tracing), "trace_mib": round(trace_bytes / 2**20),
        "ended": state["ended"],
        "exit_status": status, **credits,
    }
    print(json.dumps(report))
    failures = []
    if status != 0 or state["ended"] != "quit":
        failures.append(f"the run ended as {state['ended']} with exit status {status}")
    if fds_early is None:
        failures.append(f"no sample saw the trace open: {trace_bytes} bytes of trace, a sample every "
                        f"{args.sample_every} bytes")
    elif fds_early != fds_late:
        failures.append(f"descriptors open early in the run: {fds_early}; late in it: {fds_late}")
    if most_passing > 2:
        failures.append(f"{most_passing} descriptors open at once in the game's folder")
    if args.flat_memory is not None and samples and samples[-1][1] - early[1] > args.flat_memory * 1024:
        failures.append(f"resident memory grew from {early[1]} KiB to {samples[-1][1]} KiB")
    for failure in failures:
        print("soak: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
