#!/usr/bin/env python3
"""Generates the shipped boards: random plate layouts on a hole grid, each solved on an abstract model
of the rules (pins, covering plates, swinging plates, ice) and kept only when plankora-replay plays the
recorded solution to a win in the real game.

usage: tools/levelgen.py REPLAY_BINARY OUT_DIR [--levels 30] [--seed 7]
"""
import argparse, json, math, os, random, subprocess, sys, tempfile
from collections import deque

COLS = [-6.4, -3.2, 0.0, 3.2, 6.4]
ROWS = [-7.4, -4.2, -1.0, 2.2, 5.4, 8.6]
RADIUS = 1.1           # half width of a plate
COLORS = ["#E8A25A", "#6FAE5C", "#E06C6C", "#5B8FD9", "#A77BD6", "#E8CF5A", "#4FB7A8", "#E68AB8", "#B07A4F"]

def rounded_rect(w, h, r=0.9, n=4):
    pts = []
    for cx, cy, a0 in [(w/2-r, h/2-r, 0), (-w/2+r, h/2-r, 90), (-w/2+r, -h/2+r, 180), (w/2-r, -h/2+r, 270)]:
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

def capsule_local(length, r=RADIUS, n=8):
    pts = []
    for i in range(n + 1):
        t = -math.pi / 2 + math.pi * i / n
        pts.append((length / 2 + r * math.cos(t), r * math.sin(t)))
    for i in range(n + 1):
        t = math.pi / 2 + math.pi * i / n
        pts.append((-length / 2 + r * math.cos(t), r * math.sin(t)))
    return pts

def to_world(local, cx, cy, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in local]

def inside(poly, p):
    x, y = p
    res = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]; xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            res = not res
        j = i
    return res

def edge_distance(poly, p):
    best = 1e9
    for i in range(len(poly)):
        ax, ay = poly[i]; bx, by = poly[(i + 1) % len(poly)]
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((p[0] - ax) * dx + (p[1] - ay) * dy) / max(dx * dx + dy * dy, 1e-9)))
        best = min(best, math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy))
    return best

class Board:
    def __init__(self):
        self.holes = {}     # id -> dict(x, y, screw, ice)
        self.plates = []    # dict(id, a, b, world, local, cx, cy, rot, layer, physics, color)

    def hole_at(self, p):
        for hid, h in self.holes.items():
            if abs(h["x"] - p[0]) < 1e-6 and abs(h["y"] - p[1]) < 1e-6:
                return hid
        return None

def make_layout(rng, plates, free_holes, ice_count):
    grid = [(x, y) for x in COLS for y in ROWS]
    b = Board()
    used_segments = []
    tries = 0
    while len(b.plates) < plates and tries < 400:
        tries += 1
        a = rng.choice(grid)
        dx, dy = rng.choice([(1, 0), (2, 0), (0, 1), (0, 2), (1, 1), (1, -1), (2, 1), (1, 2), (2, -1), (1, -2), (3, 0), (0, 3)])
        ia, ja = COLS.index(a[0]), ROWS.index(a[1])
        ib, jb = ia + dx, ja + dy
        if not (0 <= ib < len(COLS) and 0 <= jb < len(ROWS)):
            continue
        bpt = (COLS[ib], ROWS[jb])
        if (a, bpt) in used_segments or (bpt, a) in used_segments:
            continue
        length = math.hypot(bpt[0] - a[0], bpt[1] - a[1])
        cx, cy = (a[0] + bpt[0]) / 2, (a[1] + bpt[1]) / 2
        rot = math.degrees(math.atan2(bpt[1] - a[1], bpt[0] - a[0]))
        local = capsule_local(length)
        world = to_world(local, cx, cy, rot)
        used_segments.append((a, bpt))
        b.plates.append(dict(a=a, b=bpt, local=local, world=world, cx=cx, cy=cy, rot=rot))
    if len(b.plates) < plates:
        return None
    # Holes with screws at plate ends.
    for pl in b.plates:
        for p in (pl["a"], pl["b"]):
            if b.hole_at(p) is None:
                b.holes[len(b.holes) + 1] = dict(x=p[0], y=p[1], screw=True, ice=False)
    # Free holes on grid points, some under plates (blocked until those go).
    candidates = [g for g in grid if b.hole_at(g) is None]
    rng.shuffle(candidates)
    free = 0
    for g in candidates:
        if free >= free_holes:
            break
        b.holes[len(b.holes) + 1] = dict(x=g[0], y=g[1], screw=False, ice=False)
        free += 1
    # Every hole must lie clearly inside or outside each plate.
    for h in b.holes.values():
        for pl in b.plates:
            if edge_distance(pl["world"], (h["x"], h["y"])) < 0.4:
                return None
    order = list(range(len(b.plates)))
    rng.shuffle(order)
    for k, pl in enumerate(b.plates):
        pl["id"] = k + 1
        pl["layer"] = order[k]
        pl["physics"] = "Iron%d" % (order[k] % 9 + 1)
        pl["color"] = COLORS[order[k] % len(COLORS)]
    screwed = [hid for hid, h in b.holes.items() if h["screw"]]
    rng.shuffle(screwed)
    for hid in screwed[:ice_count]:
        b.holes[hid]["ice"] = True
    return b

class Model:
    def __init__(self, b):
        self.b = b
        self.hids = sorted(b.holes)
        self.pins = []      # per plate: set of hole ids (screwed at start, inside)
        self.cover = []     # per plate: set of hole ids it covers at its start pose
        self.reach = []     # per plate: hole -> set of holes within swing radius when hanging there
        for pl in b.plates:
            pins, cover = set(), set()
            for hid, h in b.holes.items():
                p = (h["x"], h["y"])
                if inside(pl["world"], p):
                    cover.add(hid)
                    if h["screw"]:
                        pins.add(hid)
                elif edge_distance(pl["world"], p) < 0.1:
                    cover.add(hid)
            self.pins.append(pins)
            self.cover.append(cover)
            reach = {}
            for pivot in pins:
                hp = b.holes[pivot]
                r = max(math.hypot(x - hp["x"], y - hp["y"]) for x, y in pl["world"]) + 0.6
                reach[pivot] = {hid for hid, h in b.holes.items() if math.hypot(h["x"] - hp["x"], h["y"] - hp["y"]) < r}
            self.reach.append(reach)
        self.ice = {hid for hid, h in b.holes.items() if h["ice"]}
        self.unlock = {}
        for hid in self.ice:
            n = sum(1 for pins in self.pins if hid in pins)
            self.unlock[hid] = min(n, 2)

    def start(self):
        screws = frozenset(h for h in self.hids if self.b.holes[h]["screw"])
        held = tuple(frozenset(p) for p in self.pins)   # pins that hold each plate
        return (screws, held, tuple(0 for _ in self.pins), frozenset(), tuple(sorted((h, 0) for h in self.ice)))

    def moves(self, state):
        screws, held, hinged_cracked, gone, cracks = state
        cracks = dict(cracks)
        alive = [i for i in range(len(self.pins)) if i not in gone]
        hanging = {i: next(iter(held[i])) for i in alive if len(held[i]) == 1}
        for a in sorted(screws):
            if a in cracks and cracks[a] < self.unlock[a]:
                continue
            for t in self.hids:
                if t in screws:
                    continue
                ok = True
                for i in alive:
                    if i in hanging:
                        if t in self.reach[i][hanging[i]]:
                            ok = False
                            break
                    elif t in self.cover[i] and t not in self.pins[i]:
                        ok = False
                        break
                if ok:
                    yield a, t

    def apply(self, state, a, t):
        screws, held, cracked, gone, cracks = state
        cracks = dict(cracks)
        screws = (screws - {a}) | {t}
        held = list(held)
        cracked = list(cracked)
        gone = set(gone)
        for i in range(len(held)):
            if i in gone:
                continue
            h = set(held[i])
            h.discard(a)
            if t in self.pins[i] and len(held[i]) >= 2:
                h.add(t)  # a still-static plate with its own hole there is pinned again
            held[i] = frozenset(h)
        for i in range(len(held)):
            if i in gone:
                continue
            if len(held[i]) == 0:
                gone.add(i)
            elif len(held[i]) == 1 and not cracked[i]:
                cracked[i] = 1
                for hid in self.ice:
                    if hid in self.pins[i]:
                        cracks[hid] = cracks.get(hid, 0) + 1
        return (frozenset(screws), tuple(held), tuple(cracked), frozenset(gone), tuple(sorted(cracks.items())))

    def solve(self, limit=150000):
        start = self.start()
        prev = {start: None}
        queue = deque([start])
        n = len(self.pins)
        while queue:
            s = queue.popleft()
            if len(s[3]) == n:
                path = []
                while prev[s] is not None:
                    s, mv = prev[s]
                    path.append(mv)
                return list(reversed(path)), len(prev)
            for a, t in self.moves(s):
                ns = self.apply(s, a, t)
                if ns not in prev:
                    prev[ns] = (s, (a, t))
                    if len(prev) > limit:
                        return None, len(prev)
                    queue.append(ns)
        return None, len(prev)

    def first_move_freedom(self):
        return sum(1 for _ in self.moves(self.start()))

def centre_offset(b):
    """The shift that centres the plates on the base plate (rules and solution do not change)."""
    xs = [x for pl in b.plates for x, _ in pl["world"]] + [h["x"] + d for h in b.holes.values() for d in (-0.7, 0.7)]
    ys = [y for pl in b.plates for _, y in pl["world"]] + [h["y"] + d for h in b.holes.values() for d in (-0.7, 0.7)]
    return round(-(min(xs) + max(xs)) / 2, 2), round(0.5 - (min(ys) + max(ys)) / 2, 2)

def board_json(b):
    dx, dy = centre_offset(b)
    return {
        "numberIron": len(b.plates),
        "square": {"position": [0, 0.5], "outline": [[round(x, 3), round(y, 3)] for x, y in rounded_rect(16, 19)], "holeMark": "hole"},
        "bar": {"position": [0, -20], "height": 1},
        "holes": [dict(id=hid, x=round(h["x"] + dx, 3), y=round(h["y"] + dy, 3), hasScrew=h["screw"], **({"hasIce": True} if h["ice"] else {}))
                  for hid, h in sorted(b.holes.items())],
        "irons": [dict(id=pl["id"], x=round(pl["cx"] + dx, 3), y=round(pl["cy"] + dy, 3), rotation=round(pl["rot"], 3), layer=pl["layer"],
                       physicsLayer=pl["physics"], color=pl["color"], outline=[[round(x, 3), round(y, 3)] for x, y in pl["local"]])
                  for pl in b.plates],
    }

def verify(replay, board, taps):
    with tempfile.TemporaryDirectory() as tmp:
        bp, tp = os.path.join(tmp, "b.json"), os.path.join(tmp, "t.json")
        json.dump(board, open(bp, "w"))
        json.dump(taps, open(tp, "w"))
        out = subprocess.run([replay, bp, tp], capture_output=True, text=True, timeout=300)
        if out.returncode != 0:
            return False
        last = json.loads(out.stdout.strip().splitlines()[-1])
        return bool(last.get("won"))

def spec_for(level, step):
    # (plates, free holes, ice screws, minimum solution moves)
    if step == 1:
        plates = min(3 + level // 6, 6)
        return plates, 2 if level < 12 else 1, 0, plates
    plates = min(4 + level // 4, 9) if level >= 2 else 3 + level
    free = 2 if level < 8 else 1
    ice = 0 if level < 9 else (1 if level < 20 else 2)
    return plates, free, ice, plates + (2 if level >= 3 else 0)

def generate(replay, level, step, rng):
    plates, free, ice, min_moves = spec_for(level, step)
    refused = 0
    for attempt in range(6000):
        if attempt and attempt % 500 == 0:
            free, min_moves = min(free + 1, 3), max(min_moves - 1, plates)  # relax a layout that will not come
        b = make_layout(rng, plates, free, ice)
        if b is None:
            continue
        m = Model(b)
        if any(len(p) < 2 for p in m.pins):
            continue  # every plate starts held by two screws at least
        if ice and any(m.unlock[h] == 0 for h in m.ice):
            continue
        overlaps = sum(1 for i in range(len(m.pins)) for h in m.cover[i] if h not in m.pins[i]) + \
                   sum(1 for h in m.hids if sum(1 for p in m.pins if h in p) > 1)
        if step == 2 and level >= 2 and overlaps < 2:
            continue
        if step == 1 and level >= 4 and overlaps < 1:
            continue  # from level 5 on the easy board has one plate in another's way too
        path, _ = m.solve()
        if not path or len(path) < min_moves:
            continue
        taps = []
        for a, t in path:
            taps += [{"hole": a}, {"hole": t}]
        board = board_json(b)
        if verify(replay, board, taps):
            return board, taps, len(path)
        refused += 1
        print("  replay refused a solution (%d so far)" % refused, file=sys.stderr, flush=True)
    raise SystemExit("no board for level %d step %d" % (level + 1, step))

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("replay")
    ap.add_argument("out")
    ap.add_argument("--levels", type=int, default=30)
    ap.add_argument("--seed", type=int, default=7)
    args = ap.parse_args()
    os.makedirs(os.path.join(args.out, "solutions"), exist_ok=True)
    lists = {1: [], 2: []}
    for level in range(args.levels):
        for step in (1, 2):
            rng = random.Random(args.seed * 1000 + level * 10 + step)
            board, taps, moves = generate(args.replay, level, step, rng)
            name = "step%d_%02d.json" % (step, level + 1)
            with open(os.path.join(args.out, name), "w") as f:
                json.dump(board, f, indent=1)
            with open(os.path.join(args.out, "solutions", name), "w") as f:
                json.dump({"taps": taps}, f)
            lists[step].append({"id": level + 1, "level": name})
            print("level %2d step %d: %d plates, %d moves" % (level + 1, step, board["numberIron"], moves), flush=True)
    for step in (1, 2):
        with open(os.path.join(args.out, "step%d.json" % step), "w") as f:
            json.dump({"allLevels": lists[step]}, f, indent=1)

if __name__ == "__main__":
    main()
