#!/usr/bin/env python3
"""The soak: one headless run of many games, watched from outside and checked apart from
the game. It plays a plan of segments (a set of picks, entered by keyboard, and a bet, then
that many games with the sound on), samples the process's memory and open file descriptors
as it runs, and recomputes the credits from the trace with credits_check.py.

  soak/soak.py [--games 100000] [--segment 1000] [--keno build/keno] [--clock 86000] [--out DIR]

With --out the run takes place in DIR and leaves there what two builds' runs are compared
by, byte for byte: the trace, the state, the saved picks, a screenshot after each segment
and at the end, and a recording of the session.

Fails (exit status 1) when the credits disagree, the run does not end by the player's quit,
the descriptors open late in the run differ from those open early, or, with --flat-memory MIB,
the resident memory grows by more than MIB after the first tenth of the run.
"""
import argparse
import json
import os
import pathlib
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


class Watch(threading.Thread):
    """Samples a process's resident memory, its peak and its open descriptors."""

    def __init__(self, pid, every):
        super().__init__(daemon=True)
        self.pid, self.every, self.samples, self.peak_kib = pid, every, [], 0
        self.done = threading.Event()

    def sample(self):
        status = pathlib.Path(f"/proc/{self.pid}/status").read_text()
        fields = dict(line.split(":", 1) for line in status.splitlines() if ":" in line)
        rss = int(fields["VmRSS"].split()[0])
        self.peak_kib = max(self.peak_kib, int(fields["VmHWM"].split()[0]))
        fds = []
        for fd in os.listdir(f"/proc/{self.pid}/fd"):
            try:
                fds.append(os.readlink(f"/proc/{self.pid}/fd/{fd}"))
            except FileNotFoundError:
                pass  # closed meanwhile
        self.samples.append((time.monotonic(), rss, sorted(fds)))

    def run(self):
        while not self.done.is_set():
            try:
                self.sample()
            except (FileNotFoundError, ProcessLookupError, KeyError):
                return
            self.done.wait(self.every)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--games", type=int, default=100_000)
    ap.add_argument("--segment", type=int, default=1000, help="games per set of picks and bet")
    ap.add_argument("--keno", default=str(REPO / "build" / "keno"))
    ap.add_argument("--clock", type=float, default=86000.0,
                    help="the timer at the start, in seconds after midnight (the default soon wraps)")
    ap.add_argument("--out", metavar="DIR", help="run in DIR and keep the outputs there, with a screenshot and a recording")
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
                   "--clock", f"{args.clock:.2f}", "--trace", str(work / "trace.jsonl"),
                   "--state", str(work / "state.json")]
        if args.out:
            command += ["--screenshot", str(work / "end.png"), "--record", str(work / "session.rec")]
        start = time.monotonic()
        process = subprocess.Popen(command)
        watch = Watch(process.pid, every=max(0.05, min(1.0, args.games / 100_000)))
        watch.start()
        status = process.wait()
        seconds = time.monotonic() - start
        watch.done.set()
        watch.join()

        state = json.loads((work / "state.json").read_text())
        trace_bytes = (work / "trace.jsonl").stat().st_size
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
        "samples": len(samples), "trace_mib": round(trace_bytes / 2**20), "ended": state["ended"],
        "exit_status": status, **credits,
    }
    print(json.dumps(report))
    failures = []
    if status != 0 or state["ended"] != "quit":
        failures.append(f"the run ended as {state['ended']} with exit status {status}")
    if fds_early is None or fds_early != fds_late:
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
