#!/usr/bin/env python3
"""Measures the game in a window, from outside, for docs/performance.md.

Run under a virtual X server from the source directory after a build, e.g.
  xvfb-run -a -s "-screen 0 1600x1200x24" python3 perf/measure.py startup
Subcommands: startup (exec to the welcome on screen, against a minimal SDL window), idle (CPU in the main menu),
click (a click on a cell to the frame that shows it), memory (peak resident memory and
threads of a window run and of a headless run).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = os.environ.get("KENO_BUILD", "build")
KENO = os.path.join(BUILD, "keno")
HOOKS = os.path.abspath(os.path.join(BUILD, "perf", "libkeno_perf_hooks.so"))
CELL_X = [80, 134, 191, 246, 303, 359, 415, 469, 527, 581]
CELL_Y = [115, 147, 179, 211, 259, 290, 323, 355]


def start_game(directory, log):
    env = dict(os.environ, LD_PRELOAD=HOOKS, KENO_PERF_LOG=log)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    started = time.monotonic_ns()
    game = subprocess.Popen([os.path.abspath(KENO), "--scale", "2"], cwd=directory, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return game, started


def events(log):
    with open(log) as f:
        return [(int(t), what) for t, what in (line.split() for line in f if line.strip())]


def wait_for(log, what, count=1, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(log) and sum(1 for _, w in events(log) if w == what) >= count:
            return
        time.sleep(0.01)
    raise RuntimeError(f"no {what} in {log}")


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True)


def window():
    out = subprocess.run(["xdotool", "search", "--sync", "--name", "^Keno$"], check=True,
                         capture_output=True, text=True).stdout.split()
    return out[-1]


def fresh_dir():
    directory = tempfile.mkdtemp(prefix="keno-perf-")
    with open(os.path.join(directory, "DUDE10.DAT"), "wb") as f:
        f.write(b"0\r\n")
    return directory


def to_menu(w):
    """Past the welcome (a key) and the bet menu (1) into the main menu."""
    xdo("mousemove", "--window", w, "300", "300")
    for key in ("x", "1"):
        time.sleep(0.4)
        xdo("key", key)
    time.sleep(0.5)


def quit_game(game, w):
    """Quits with Q; the peak resident memory of the run in MB."""
    xdo("key", "q")
    _, _, usage = os.wait4(game.pid, 0)
    game.returncode = 0
    return usage.ru_maxrss / 1024


def first_frame_ms(command, directory, shown):
    """Milliseconds from the exec of `command` to its first frame `shown` ("present": with
    text on it; "present-blank": all one colour), and the frames presented before that one."""
    log = os.path.join(directory, "perf.log")
    env = dict(os.environ, LD_PRELOAD=HOOKS, KENO_PERF_LOG=log)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    started = time.monotonic_ns()
    process = subprocess.Popen(command, cwd=directory, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    wait_for(log, shown)
    frames = [(t, what) for t, what in events(log) if what.startswith("present")]
    first = next(t for t, what in frames if what == shown)
    before = sum(1 for t, _ in frames if t < first)
    process.terminate()
    process.wait()
    return (first - started) / 1e6, before


def startup(runs=20):
    """The game's exec to its first frame, which must be the welcome, against the floor (a
    minimal SDL program showing one filled frame in a window of the same size), in pairs."""
    floor_binary = os.path.abspath(os.path.join(BUILD, "perf", "keno_minimal_window"))
    games, floors, ratios, frames_before = [], [], [], 0
    for _ in range(runs):
        game, before = first_frame_ms([os.path.abspath(KENO), "--scale", "2"], fresh_dir(), "present")
        floor, _ = first_frame_ms([floor_binary], fresh_dir(), "present-blank")
        games.append(game)
        floors.append(floor)
        ratios.append(game / floor)
        frames_before += before
    print(f"exec to the welcome on screen over {runs} pairs: median {statistics.median(games):.1f} ms "
          f"(min {min(games):.1f}, max {max(games):.1f}); the minimal SDL window's first frame: median "
          f"{statistics.median(floors):.1f} ms (min {min(floors):.1f}, max {max(floors):.1f}); ratio of "
          f"each pair: median {statistics.median(ratios):.2f} (min {min(ratios):.2f}, max {max(ratios):.2f}); "
          f"frames presented before the welcome: {frames_before}; load average "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def game_in_main_menu():
    """A game started in a fresh folder and taken to its main menu: the game, its log, its window."""
    directory = fresh_dir()
    log = os.path.join(directory, "perf.log")
    game, _ = start_game(directory, log)
    w = window()
    to_menu(w)
    return game, log, w


def idle(seconds=30):
    game, log, w = game_in_main_menu()
    time.sleep(3)  # the sound device closes after a second of silence
    before, t0 = cpu_seconds(game.pid), time.monotonic()
    presents0 = sum(1 for _, what in events(log) if what == "present")
    time.sleep(seconds)
    used, elapsed = cpu_seconds(game.pid) - before, time.monotonic() - t0
    presents = sum(1 for _, what in events(log) if what == "present") - presents0
    with open(f"/proc/{game.pid}/status") as f:
        threads = next(line.split()[1] for line in f if line.startswith("Threads:"))
    quit_game(game, w)
    print(f"idle in the main menu for {elapsed:.0f} s: {100 * used / elapsed:.3f} % of one core, "
          f"{presents} frames, {threads} threads")


def click(clicks=10):
    game, log, w = game_in_main_menu()
    xdo("key", "e")  # Erase: pick numbers by clicking cells
    time.sleep(1)
    for i in range(clicks):
        x, y = CELL_X[i % 10], CELL_Y[i // 10]
        xdo("mousemove", "--window", w, str(2 * x + 1), str(2 * y + 1), "click", "1")
        time.sleep(0.6)
    latencies, pending = [], None
    for t, what in events(log):
        if what == "click":
            pending = t
        elif what == "present" and pending is not None:
            latencies.append((t - pending) / 1e6)
            pending = None
    game.kill()
    game.wait()
    latencies.sort()
    print("latencies (ms):", " ".join(f"{x:.1f}" for x in latencies))
    print(f"click on a cell to the frame showing it, {len(latencies)} clicks: median "
          f"{statistics.median(latencies):.2f} ms, max {latencies[-1]:.2f} ms")


def memory():
    game, log, w = game_in_main_menu()
    directory = os.path.dirname(log)
    xdo("key", "s")  # one game, with sound
    time.sleep(4)
    with open(f"/proc/{game.pid}/status") as f:
        status = dict(line.split(":", 1) for line in f)
    window_peak = quit_game(game, w)
    script = os.path.join(directory, "game.txt")
    with open(script, "w") as f:
        f.write("key x\nkey 1\nkey s\nwait 5\nkey q\n")
    headless = subprocess.Popen([os.path.abspath(KENO), "--headless", "--script", script], cwd=directory,
                                stdout=subprocess.DEVNULL)
    _, _, usage = os.wait4(headless.pid, 0)
    headless.returncode = 0
    headless_peak = usage.ru_maxrss / 1024
    print(f"window: peak {window_peak:.1f} MB resident ({status['VmHWM'].strip()}), "
          f"{status['Threads'].strip()} threads; headless game: peak {headless_peak:.1f} MB")


if __name__ == "__main__":
    commands = {"startup": startup, "idle": idle, "click": click, "memory": memory}
    if len(sys.argv) != 2 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]]()
