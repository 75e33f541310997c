#!/usr/bin/env python3
"""Recomputes the credits of a headless run from its trace, apart from the game's code.

Every game starts at a "key S" input. With the sound on, each credit moves with one tone:
a 450 Hz tone per credit of the bet charged, an 850 Hz tone per credit of the count-up. The
checker counts them, and it also re-derives each game's 20 draws from the clock with its own
model of the generator, and the game's win with the tests' copy of the pay table, so that:
  - the charge tones of every game are the bet the plan chose;
  - the 900 Hz hit tones are the drawn numbers among the picks, the 550 Hz miss tones the rest;
  - the count-up tones are the pay table's win for the picks, the hits and the bet;
  - the final credits in the state are 200 plus every count-up tone minus every charge tone.

  credits_check.py PLAN TRACE STATE
PLAN is JSON: {"clock_hundredths": T, "segments": [{"picks": [..], "bet": B, "games": N}, ..]}.
"""
import json
import pathlib
import struct
import sys

START_CREDITS = 200
CHARGE_HZ, COUNT_HZ, HIT_HZ, MISS_HZ = 450, 850, 900, 550
DRAWS = 20

# The tests' one copy of the pay table, the one the C++ tests read too.
PAY_TABLE = pathlib.Path(__file__).resolve().parent.parent / "tests" / "pay_table.txt"


def read_pay(path):
    """The multipliers by number of picks, then hits, from lines of "picks hits row multiplier"."""
    pay = {}
    for line in path.read_text().splitlines():
        if line and not line.startswith("#"):
            picks, hits, _row, multiplier = map(int, line.split())
            pay.setdefault(picks, {})[hits] = multiplier
    return pay


PAY = read_pay(PAY_TABLE)


def single(x):
    """x rounded to the nearest single-precision value."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Generator:
    """The 24-bit generator: s := (s * 16598013 + 12820163) mod 2^24, returning s / 2^24."""

    def __init__(self):
        self.s = 327680

    def seed(self, x):
        # Bits 8..23 of the state become bits 48..63 XOR bits 32..47 of x as a double.
        bits = struct.unpack("<Q", struct.pack("<d", x))[0]
        mix = ((bits >> 48) ^ (bits >> 32)) & 0xFFFF
        self.s = (self.s & 0xFF) | (mix << 8)

    def next(self):
        self.s = (self.s * 16598013 + 12820163) % (1 << 24)
        return self.s / (1 << 24)  # exact in single precision


def timer(clock_hundredths, t_us):
    """Seconds after midnight to the hundredth, as a single (a double quotient rounded to
    single is the single quotient: 53 bits are enough for that)."""
    return single(((clock_hundredths + t_us // 10_000) % 8_640_000) / 100)


def draw(gen, seconds):
    """20 distinct numbers, the generator reseeded from the same timer before each try."""
    drawn = []
    while len(drawn) < DRAWS:
        gen.seed(seconds)
        number = int(single(gen.next() * 80)) + 1
        if number not in drawn:
            drawn.append(number)
    return drawn


def games_of(trace_file):
    """Per game, in order: the t_us of its "key S" and the count of each tone in it."""
    game = None
    outside = {}
    with open(trace_file) as lines:
        for line in lines:
            event = json.loads(line)
            if "input" in event:
                if game is not None:
                    yield game
                game = {"t_us": event["t_us"], "tones": {}} if event["input"] == "key S" else None
            elif "tone" in event:
                tones = game["tones"] if game is not None else outside
                tones[event["tone"]] = tones.get(event["tone"], 0) + 1
                if game is None and event["tone"] in (CHARGE_HZ, COUNT_HZ):
                    raise SystemExit(f"a {event['tone']} Hz tone outside any game at t_us {event['t_us']}")
    if game is not None:
        yield game


def planned_games(plan):
    for segment in plan["segments"]:
        for _ in range(segment["games"]):
            yield segment["picks"], segment["bet"]


def check(plan, trace_file, state):
    gen = Generator()
    charged = paid = count = 0
    planned = planned_games(plan)
    for count, game in enumerate(games_of(trace_file), start=1):
        picks, bet = next(planned, (None, None))
        if picks is None:
            raise SystemExit(f"game {count}: more games in the trace than in the plan")
        drawn = draw(gen, timer(plan["clock_hundredths"], game["t_us"]))
        hits = sum(1 for n in drawn if n in picks)
        win = PAY[len(picks)].get(hits, 0) * bet
        tones = game["tones"]
        seen = {hz: tones.get(hz, 0) for hz in (CHARGE_HZ, HIT_HZ, MISS_HZ, COUNT_HZ)}
        wanted = {CHARGE_HZ: bet, HIT_HZ: hits, MISS_HZ: DRAWS - hits, COUNT_HZ: win}
        if seen != wanted:
            raise SystemExit(f"game {count} at t_us {game['t_us']}: tones {seen}, wanted {wanted} "
                             f"(draws {drawn}, picks {picks})")
        charged += seen[CHARGE_HZ]
        paid += seen[COUNT_HZ]
    if next(planned, None) is not None:
        raise SystemExit(f"the trace holds {count} games, fewer than the plan")
    expected = START_CREDITS + paid - charged
    if state["credits"] != expected:
        raise SystemExit(f"final credits {state['credits']}, recomputed {expected}")
    return {"games": count, "charged": charged, "paid": paid, "credits": expected}


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    with open(sys.argv[1]) as f:
        plan = json.load(f)
    with open(sys.argv[3]) as f:
        state = json.load(f)
    print(json.dumps(check(plan, sys.argv[2], state)))


if __name__ == "__main__":
    main()
