#!/usr/bin/env bash
# The reliability report: a measurement like the benchmarks, not a test (it fails nothing). Prints
# Markdown on standard output, progress on standard error:
#  1. the save kill loop: seeded kill -9s of a process saving in a loop, with a small and a 20 MB
#     store: torn stores, unreadable records, progress lost beyond the last completed save, and the
#     temporary files left behind (and whether a later start of the game removes them);
#  2. the hostile-input table: each kind of hostile file in place for the real `plankora --headless`
#     (release and sanitizer builds), judged from its exit status, its log and the files it left:
#     refused, fallback or kept, and the bad outcomes loss, crash, hang, silent, wrapped, left;
#  3. the fuzz figures (scripts/fuzz.sh);
#  4. AddressSanitizer, UBSan and LeakSanitizer over the test suite and a headless game run, the
#     project's own leaks apart from the libraries'.
# Options: --kills N (300) --large-kills N (100) --seed S --fuzz-runs N (10000 per target; 1000000
#          for the figure the fuzz targets must reach) --skip-fuzz --skip-sanitizers. The kill seed is
#          printed; the same seed repeats the same kills.
set -euo pipefail
cd "$(dirname "$0")/.."

export RELIABILITY_KILLS=300 RELIABILITY_LARGE_KILLS=100 RELIABILITY_SEED=$RANDOM RELIABILITY_FUZZ_RUNS=10000
fuzz=1
sanitizers=1
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) RELIABILITY_KILLS="$2"; shift 2 ;;
    --large-kills) RELIABILITY_LARGE_KILLS="$2"; shift 2 ;;
    --seed) RELIABILITY_SEED="$2"; shift 2 ;;
    --fuzz-runs) RELIABILITY_FUZZ_RUNS="$2"; shift 2 ;;
    --skip-fuzz) fuzz=0; shift ;;
    --skip-sanitizers) sanitizers=0; shift ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

work=build/reliability
rm -rf "$work"
mkdir -p "$work"
export RELIABILITY_WORK="$PWD/$work" RELIABILITY_SANITIZERS=$sanitizers

bash scripts/deps.sh >&2
cmake --preset release >/dev/null
cmake --build build/release -j3 --target plankora test_foundation >&2
if [ "$sanitizers" = 1 ]; then
  cmake --preset asan >/dev/null
  cmake --build build/asan -j3 >&2
fi
if [ "$fuzz" = 1 ]; then
  echo "fuzzing: scripts/fuzz.sh $RELIABILITY_FUZZ_RUNS" >&2
  scripts/fuzz.sh "$RELIABILITY_FUZZ_RUNS" >"$work/fuzz.md" 2>"$work/fuzz.err" || true
fi

exec python3 - <<'PY'
import base64, copy, functools, glob, http.server, json, os, random, re, resource, select, shutil
import signal, subprocess, sys, tempfile, threading, time, zlib

ROOT = os.getcwd()
WORK = os.environ["RELIABILITY_WORK"]
RELEASE = os.path.join(ROOT, "build/release/plankora")
ASAN = os.path.join(ROOT, "build/asan/plankora")
HELPER = os.path.join(ROOT, "build/release/tests/test_foundation")
OFFLINE = json.load(open(os.path.join(ROOT, "tests/support/offline-settings.json")))
SEED = int(os.environ["RELIABILITY_SEED"])
SANITIZERS = os.environ["RELIABILITY_SANITIZERS"] == "1"
BAD = {"loss", "crash", "hang", "memory", "silent", "wrapped", "left"}


def progress(text):
    print(text, file=sys.stderr, flush=True)


def read(path, mode="r"):
    try:
        with open(path, mode) as f:
            return f.read()
    except (OSError, UnicodeDecodeError):
        return None


def load_json(path):
    text = read(path, "rb")
    try:
        return json.loads(text) if text is not None else None
    except ValueError:
        return None


def record(level=7, coin=123, ticket=42, **fields):
    data = {"isNew": False, "level": level, "coin": coin, "ticket": ticket, "totalSession": 3}
    data.update(fields)
    return data


def compact(value):
    return json.dumps(value, separators=(",", ":"))


def nest(value, depth, objects=False):
    return ('{"a":' * depth if objects else "[" * depth) + value + ("}" * depth if objects else "]" * depth)


def pack(text):
    return base64.b64encode(zlib.compress(text.encode(), 9)).decode()


# 1. The save kill loop ----------------------------------------------------------------------------

def wait_for_saves(stream, saves, seconds=60):
    seen, deadline = b"", time.time() + seconds
    while time.time() < deadline:
        ready = seen.find(b"SAVE-LOOP-READY")
        if ready >= 0 and seen.count(b".", ready) >= saves:
            return seen.count(b".", ready)
        if select.select([stream], [], [], 0.1)[0]:
            chunk = os.read(stream.fileno(), 4096)
            if not chunk:
                return None
            seen += chunk
    return None


def temporaries(prefs):
    files = glob.glob(prefs + ".tmp.*")
    return len(files), sum(os.path.getsize(f) for f in files if os.path.exists(f))


def kill_loop(kills, filler_bytes, max_delay, rng):
    folder = tempfile.mkdtemp(prefix="plankora-kill-")
    prefs = os.path.join(folder, "prefs.json")
    if filler_bytes:
        with open(prefs, "w") as f:
            json.dump({"Filler": "x" * filler_bytes}, f)
    s = dict(kills=0, landed=0, torn=0, unreadable=0, lost=0, failed=0, most_left=0)
    last, saved_once, unreadable_keys = 0, False, 0  # a fresh record starts at level 0
    env = dict(os.environ, PLANKORA_SAVE_LOOP_DIR=folder)
    for _ in range(kills):
        saves, delay = rng.randint(0, 2), rng.uniform(0, max_delay)
        child = subprocess.Popen([HELPER, "--gtest_filter=SaveKillHelper.SavesInALoop"], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        completed = wait_for_saves(child.stdout, saves)
        if completed is not None:
            time.sleep(delay)
        child.kill()
        child.wait()
        child.stdout.close()
        s["kills"] += 1
        if completed is None:
            s["failed"] += 1
            continue
        s["most_left"] = max(s["most_left"], temporaries(prefs)[0])
        store = load_json(prefs)
        if store is None and os.path.exists(prefs):
            s["torn"] += 1
            continue
        store = store if isinstance(store, dict) else {}
        keys = sum(1 for k in store if k.startswith("DataSavedUnreadable"))
        s["unreadable"] += max(0, keys - unreadable_keys)
        unreadable_keys = keys
        try:
            level = json.loads(store["DataSaved"])["level"]
        except (KeyError, TypeError, ValueError):
            if saved_once or completed > 0:
                s["lost"] += 1
            continue
        if level < last + completed:
            s["lost"] += 1
        s["landed"] += level > last
        last, saved_once = level, True
    s["left_count"], s["left_bytes"] = temporaries(prefs)
    subprocess.run([RELEASE, "--headless", "--frames", "30", "--data-dir", folder], env=game_env({}, folder),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    s["after_start_count"], s["after_start_bytes"] = temporaries(prefs)
    shutil.rmtree(folder, ignore_errors=True)
    os.remove(folder + "-settings.json")
    return s


# 2. The hostile-input table ------------------------------------------------------------------------

def merge(base, over):
    out = copy.deepcopy(base)
    for k, v in over.items():
        out[k] = merge(out[k], v) if isinstance(v, dict) and isinstance(out.get(k), dict) else v
    return out


def game_env(settings, folder, sanitizer=False):
    path = os.path.join(os.path.dirname(folder.rstrip("/")), os.path.basename(folder.rstrip("/")) + "-settings.json")
    with open(path, "w") as f:
        json.dump(merge(OFFLINE, settings), f)
    env = dict(os.environ, PLANKORA_SETTINGS=path)
    if sanitizer:
        env["ASAN_OPTIONS"] = "detect_leaks=0:hard_rss_limit_mb=4096:allocator_may_return_null=1"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    return env


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (4 << 30, 4 << 30))


def run_game(binary, folder, settings, level=None, frames=300, timeout=60):
    sanitizer = binary == ASAN
    cmd = [binary, "--headless", "--frames", str(frames), "--data-dir", folder]
    if level:
        cmd += ["--level", str(level)]
    start = time.time()
    child = subprocess.Popen(cmd, env=game_env(settings, folder, sanitizer), stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, start_new_session=True,
                             preexec_fn=None if sanitizer else limit_memory)
    try:
        _, err = child.communicate(timeout=timeout)
        status = child.returncode
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        _, err = child.communicate()
        status = "timeout"
    log = (read(os.path.join(folder, "plankora.log")) or "") + "\n" + err.decode(errors="replace")
    return status, log, time.time() - start


def first_line(log, *needles):
    for line in log.splitlines():
        if any(n in line for n in needles):
            line = re.sub(r"==\d+==", "", line)
            line = re.sub(r" on address 0x\w+ \(pc 0x\w+ bp 0x\w+ sp 0x\w+ (T\d+)\)", r" (thread \1)", line)
            return line.strip()[:160]
    return ""


def crash_of(status, log, elapsed, timeout):
    if status == "timeout":
        return "hang", "no end within %d s" % timeout
    report = first_line(log, "ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "terminate called")
    if status != 0 and (report or status < 0 or status >= 128):
        if status < 0:
            return "crash", report or "killed by signal %s" % signal.Signals(-status).name
        return "crash", report or "exit status %d" % status
    if report:
        return "crash", report
    exhausted = first_line(log, "bad_alloc")
    if exhausted:
        return "memory", exhausted
    return None


class Case:
    def __init__(self, kind, fault, prepare, judge, level=None, timeout=60, again=False):
        self.kind, self.fault, self.prepare, self.judge = kind, fault, prepare, judge
        self.level, self.timeout, self.again = level, timeout, again


def write(path, text, mode="w"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode) as f:
        f.write(text)


def prefs_file(folder, content, mode="w"):
    write(os.path.join(folder, "prefs.json"), content, mode)


def kept_aside(folder, original):
    for aside in sorted(glob.glob(os.path.join(folder, "prefs.json.corrupt*"))):
        if read(aside, "rb") == original:
            return "kept byte for byte as " + os.path.basename(aside)
    return None


def judge_store(original):
    def judge(folder, log):
        aside = kept_aside(folder, original)
        if aside:
            return "fallback", aside
        return "loss", first_line(log, "Prefs") or "the damaged store is kept nowhere"
    return judge


def judge_special(folder, log):
    line = first_line(log, "Prefs Load Error", "Prefs Save Error", "prefs.json")
    return ("fallback", line) if line else ("silent", "no log line names the store")


def saved_record(folder):
    store = load_json(os.path.join(folder, "prefs.json"))
    if not isinstance(store, dict):
        return store, None
    try:
        return store, json.loads(store.get("DataSaved", ""))
    except (TypeError, ValueError):
        return store, None


def same_json(value, original_text):
    if value == original_text:
        return True
    try:
        original = json.loads(original_text)
        return value == original or (isinstance(value, str) and json.loads(value) == original)
    except (TypeError, ValueError):
        return False


def judge_progress(original_text):
    def judge(folder, log):
        store, data = saved_record(folder)
        if data and data.get("level") == 7 and data.get("coin") == 123 and data.get("ticket") == 42:
            return "kept", "level 7, 123 coins and 42 tickets still saved"
        for key, value in (store or {}).items():
            if key.startswith("DataSavedUnreadable") and same_json(value, original_text):
                return "fallback", "the old text is kept under " + key
        got = "level %s, coins %s, tickets %s" % tuple((data or {}).get(k) for k in ("level", "coin", "ticket"))
        return "loss", "now " + got + "; the old text is kept nowhere"
    return judge


def judge_counters(folder, log):
    _, data = saved_record(folder)
    value = (data or {}).get("totalSession")
    if value == 2147483647:
        return "kept", "totalSession stays 2147483647"
    return ("wrapped" if isinstance(value, int) and value < 0 else "loss"), "totalSession became %s" % value


def judge_log(good, needles, bad="silent", missing="no log line about it"):
    def judge(folder, log):
        line = first_line(log, *needles)
        return (good, line) if line else (bad, missing)
    return judge


def judge_remote_ints(keys):
    def judge(folder, log):
        silent = [k for k in keys if not first_line(log, "'%s'" % k, " %s " % k, "key %s" % k, k + ":")]
        if silent:
            return "silent", "no log line for " + ", ".join(silent)
        return "refused", "each is logged and keeps its default"
    return judge


def judge_board(folder, log):
    line = first_line(log, "Board: Step1_Level_101")
    return ("refused", line) if line else ("played", "the board was taken")


def judge_heavy(folder, log):
    line = first_line(log, "Board: Step1_Level_101", "runs away", "physics")
    return ("refused", line) if line else ("played", "no limit named in the log")


def judge_database(original):
    def judge(folder, log):
        path = os.path.join(folder, "realtime_database.json")
        for kept in sorted(glob.glob(path + ".unreadable*")):
            if read(kept, "rb") == original:
                return "fallback", "kept as " + os.path.basename(kept)
        if read(path, "rb") == original:
            return "not read", "the game opens no database yet (its leaderboard work is not built)"
        return "loss", first_line(log, "Database") or "the old tree is kept nowhere"
    return judge


def remote_folder(folder, assets):
    remote = folder + "-remote"
    os.makedirs(remote, exist_ok=True)
    catalogue = {"assets": {}}
    for name, text in assets.items():
        write(os.path.join(remote, name + ".txt"), text)
        catalogue["assets"][name] = {"file": name + ".txt", "size": len(text.encode()),
                                     "hash": "%08x" % (zlib.crc32(text.encode()) & 0xFFFFFFFF)}
    write(os.path.join(remote, "catalog.json"), json.dumps(catalogue))
    return remote


def shipped_board():
    return json.load(open(os.path.join(ROOT, "assets/levels/step1_001.json")))


def deep_board():
    board = shipped_board()
    board["bombs"] = "@deep@"
    return pack(json.dumps(board).replace('"@deep@"', nest("0", 1500000)))


def heavy_board():
    import math
    board = shipped_board()
    irons = []
    for i in range(64):
        outline = [[round(3 * math.cos(2 * math.pi * k / 240), 4), round(3 * math.sin(2 * math.pi * k / 240), 4)]
                   for k in range(240)]
        irons.append({"id": i, "x": 0, "y": 0, "layer": i % 9, "physicsLayer": "Iron%d" % (i % 9 + 1),
                      "outline": outline})
    board["irons"], board["numberIron"] = irons, len(irons)
    return json.dumps(board)


class Server:
    """A catalogue served over HTTP on the loopback address for one case."""
    def __init__(self, directory):
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=directory)
        handler.log_message = lambda *a: None
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d" % self.httpd.server_address[1]

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def cases():
    stored = record()
    stored_text = compact(stored)
    store = compact({"DataSaved": stored_text})
    out = []

    def store_case(kind, fault, content):
        data = content.encode() if isinstance(content, str) else content
        out.append(Case(kind, fault, lambda f, d=data: (prefs_file(f, d, "wb"), {})[1], judge_store(data)))

    store_case("prefs.json cut short", "kept well", store[: len(store) // 2])
    store_case("prefs.json of random bytes", "kept well", bytes(random.Random(SEED).randrange(256) for _ in range(4096)))
    store_case("prefs.json a JSON list", "kept well", "[1, 2, 3]")
    store_case("prefs.json nested 60,000 deep (200 KB)", "5", '{"a": ' + nest("0", 60000) + "}")
    out.append(Case("prefs.json a folder", "6", lambda f: (os.makedirs(os.path.join(f, "prefs.json")), {})[1],
                    judge_special))
    out.append(Case("prefs.json a FIFO", "6", lambda f: (os.makedirs(f, exist_ok=True),
                                                        os.mkfifo(os.path.join(f, "prefs.json")), {})[2],
                    judge_special, timeout=30))
    out.append(Case("prefs.json a link to /dev/zero", "6",
                    lambda f: (os.makedirs(f, exist_ok=True), os.symlink("/dev/zero", os.path.join(f, "prefs.json")),
                               {})[2], judge_special, timeout=30))

    def stale(f):
        prefs_file(f, store)
        for n in range(3):
            write(os.path.join(f, "prefs.json.tmp.kill%02d" % n), "x" * (1 << 20))
        return {}
    out.append(Case("prefs.json.tmp.* left by killed saves", "8", stale,
                    lambda f, log: ("left", "%d files, %d bytes still there" % temporaries(os.path.join(f, "prefs.json")))
                    if temporaries(os.path.join(f, "prefs.json"))[0] else ("cleaned", "removed at start")))

    def record_case(kind, fault, value):
        text = value if isinstance(value, str) else compact(value)
        out.append(Case(kind, fault, lambda f, t=text: (prefs_file(f, compact({"DataSaved": t})), {})[1],
                        judge_progress(text)))
    without_new = dict(stored)
    del without_new["isNew"]
    record_case("record without isNew (level 7, 123 coins, 42 tickets)", "3", without_new)
    record_case("record with isNew of the wrong type", "3", dict(stored, isNew="no"))
    record_case("record text that is not JSON", "kept well", stored_text[:-5])
    out.append(Case("record stored as a JSON object, not text", "4",
                    lambda f: (prefs_file(f, compact({"DataSaved": stored})), {})[1], judge_progress(stored_text)))
    out.append(Case("record counters at INT_MAX", "9",
                    lambda f: (prefs_file(f, compact({"DataSaved": compact(dict(stored, totalSession=2147483647))})),
                               {})[1], judge_counters))

    def settings_case(kind, fault, text, judge, timeout=60):
        out.append(Case(kind, fault, lambda f, t=text: (write(os.path.join(f, "settings.json"), t), {})[1], judge,
                        timeout=timeout))
    settings_case("settings.json malformed", "kept well", '{"window": {"width": 540,', judge_log("refused", ["Settings Error"]))
    settings_case("settings.json nested 60,000 deep", "5", '{"ads": ' + nest("{}", 60000, True) + "}",
                  judge_log("refused", ["Settings Error"]))
    settings_case("window size 0 by -5", "10", compact({"window": {"width": 0, "height": -5}}),
                  judge_log("refused", ["window"]))
    settings_case("ads.standin.load_failures: 100000000000", "10",
                  compact({"ads": {"standin": {"load_failures": 100000000000}}}),
                  judge_log("refused", ["load_failures"]), timeout=60)

    def timeout_case(f):
        state["server"] = Server(remote_folder(f, {}))
        return {"remote_catalogue_url": state["server"].url, "remote_catalogue_timeout": 1e30}

    def timeout_judge(f, log):
        failed = first_line(log, "remote catalogue unavailable")
        if failed:
            return "silent", failed
        return judge_log("refused", ["remote_catalogue_timeout"], bad="kept", missing="the catalogue was read")(f, log)
    out.append(Case("remote_catalogue_timeout: 1e30 (catalogue served on 127.0.0.1)", "10", timeout_case, timeout_judge))

    def remote_config(text):
        def prepare(f):
            path = f + "-remote_config.json"
            write(path, text)
            return {"remote_config_url": path}
        return prepare
    out.append(Case("remote configuration nested 100,000 deep (200 KB)", "2",
                    remote_config('{"level_config": ' + nest("1", 100000) + "}"),
                    judge_log("refused", ["Remote Config: fetch failed", "remote configuration fetch failed"])))
    shipped = json.load(open(os.path.join(ROOT, "assets/remote_config.json")))
    ints = {"triggerPopCapping": "abc", "share_Capping": True, "timeDailyChallenge": 1e300}
    out.append(Case('remote integers given "abc", true and 1e300', "10", remote_config(json.dumps(dict(shipped, **ints))),
                    judge_remote_ints(list(ints))))

    def remote_board(text):
        def prepare(f):
            remote = remote_folder(f, {"Step1_Level_101": text})
            return {"remote_catalogue_url": remote}
        return prepare
    deep = deep_board()
    out.append(Case("remote board nested 1.5 million deep (%.1f KB packed)" % (len(deep) / 1000), "1",
                    remote_board(deep), judge_board, level=101, again=True))
    out.append(Case("remote board that is no board", "kept well", remote_board(pack("not a board")), judge_board, level=101))
    out.append(Case("remote board of 64 stacked 240-point plates", "7", remote_board(heavy_board()), judge_heavy,
                    level=101, timeout=90))

    def catalogue(text):
        def prepare(f):
            remote = remote_folder(f, {})
            write(os.path.join(remote, "catalog.json"), text)
            return {"remote_catalogue_url": remote}
        return prepare
    out.append(Case("remote catalogue malformed", "kept well", catalogue('{"assets": {'),
                    judge_log("fallback", ["remote catalogue unavailable"])))
    out.append(Case("remote catalogue nested 100,000 deep", "not listed", catalogue('{"assets": ' + nest("{}", 100000, True) + "}"),
                    judge_log("fallback", ["remote catalogue unavailable", "skipped catalogue entry"])))
    out.append(Case("remote level index configuration nested 1 million deep", "new, mended",
                    lambda f: {"remote_catalogue_url": remote_folder(
                        f, {"config_step1": '{"configRemoteLevels": [' + nest("0", 1000000) + "]}"})},
                    judge_log("refused", ["Level config", "JSON Error", "download of 'config_step1' refused"])))

    def database(text):
        data = text.encode()
        return (lambda f: (write(os.path.join(f, "realtime_database.json"), text), {})[1]), judge_database(data)
    prepare, judge = database('{"CountryWin": {"FR": 3')
    out.append(Case("realtime database file cut short", "kept well", prepare, judge))
    prepare, judge = database('{"CountryWin": ' + nest("0", 200000) + "}")
    out.append(Case("realtime database file nested 200,000 deep", "new, mended", prepare, judge))
    return out


state = {}


def run_case(case, binary):
    folder = tempfile.mkdtemp(prefix="plankora-hostile-", dir=WORK)
    data = os.path.join(folder, "data")
    os.makedirs(data)
    try:
        settings = case.prepare(data) or {}
        status, log, elapsed = run_game(binary, data, settings, case.level, timeout=case.timeout)
        outcome = crash_of(status, log, elapsed, case.timeout) or case.judge(data, log)
        if case.again:
            # The same start again with the remote folder gone: what the cache holds.
            shutil.rmtree(data + "-remote", ignore_errors=True)
            status, log, elapsed2 = run_game(binary, data, settings, case.level, timeout=case.timeout)
            again = crash_of(status, log, elapsed2, case.timeout) or case.judge(data, log)
            outcome = (outcome[0], outcome[1] + "; offline restart: " + again[0] + (" (" + again[1] + ")" if again[1] else ""))
        return outcome + ("%.1f" % elapsed,)
    except Exception as e:  # a case that cannot be set up is reported, not fatal
        return ("not run", "%s: %s" % (type(e).__name__, e), "")
    finally:
        if "server" in state:
            state.pop("server").close()
        shutil.rmtree(folder, ignore_errors=True)
        for extra in glob.glob(folder + "*"):
            shutil.rmtree(extra, ignore_errors=True) if os.path.isdir(extra) else os.remove(extra)


def cell(outcome):
    return ("**%s**" % outcome) if outcome in BAD else outcome


def escape(text):
    return text.replace("|", "\\|")


# 4. Sanitizers ------------------------------------------------------------------------------------

ALLOCATORS = re.compile(r"in (operator new|operator delete|malloc|calloc|realloc|strdup|__interceptor_|__asan|__lsan)")


def frame_site(line):
    m = re.search(r" in (.+?) (/\S+?)(:\d+)?(:\d+)?$", line.strip())
    if not m:
        m2 = re.search(r" in (.+?) \((\S+?)\+0x", line)
        return (m2.group(1), m2.group(2), None) if m2 else (line.strip(), "", None)
    return m.group(1), m.group(2), (m.group(3) or "")


def short(function):
    previous = None
    while previous != function:
        previous, function = function, re.sub(r"<[^<>]*>", "", function)
    return re.sub(r"\(.*", "", function.replace("(anonymous namespace)::", ""))


def own(path):
    return path.startswith(ROOT + "/") and not path.startswith(ROOT + "/build/")


def parse_reports(files):
    errors, leaks = {}, {"project": {}, "tests": {}, "libraries": {}}
    totals = {"project": [0, 0], "tests": [0, 0], "libraries": [0, 0]}
    for path in files:
        lines = (read(path) or "").splitlines()
        i = 0
        while i < len(lines):
            line = lines[i]
            m = re.search(r"(Direct|Indirect) leak of (\d+) byte\(s\) in (\d+) object", line)
            err = re.search(r"ERROR: AddressSanitizer: (\S+)|runtime error: (.*)", line)
            if m:
                frames = []
                i += 1
                while i < len(lines) and re.match(r"\s+#\d+ ", lines[i]):
                    frames.append(lines[i])
                    i += 1
                frames = [f for f in frames if not ALLOCATORS.search(f)]
                sites = [frame_site(f) for f in frames]
                first_own = next((s for s in sites if own(s[1])), None)
                if first_own and sites and sites[0] == first_own:
                    owner = "tests" if first_own[1].startswith(ROOT + "/tests/") else "project"
                    where = "%s (%s%s)" % (short(first_own[0]), os.path.relpath(first_own[1], ROOT), first_own[2] or "")
                else:
                    owner = "libraries"
                    lib = os.path.basename(sites[0][1]) if sites else "?"
                    where = lib + (" via %s (%s)" % (short(first_own[0]), os.path.relpath(first_own[1], ROOT)) if first_own else "")
                entry = leaks[owner].setdefault(where, [0, 0])
                entry[0] += int(m.group(2))
                entry[1] += 1
                totals[owner][0] += int(m.group(2))
                totals[owner][1] += 1
                continue
            if err:
                kind = err.group(1) or err.group(2).split(":")[0]
                site = ""
                for follow in lines[i + 1:i + 60]:
                    s = frame_site(follow) if re.match(r"\s+#\d+ ", follow) else None
                    if s and own(s[1]):
                        site = "%s (%s%s)" % (short(s[0]), os.path.relpath(s[1], ROOT), s[2] or "")
                        break
                if err.group(2):
                    m3 = re.match(r"(/\S+?):(\d+):\d+: runtime error", line.strip())
                    if m3 and own(m3.group(1)):
                        site = "%s:%s" % (os.path.relpath(m3.group(1), ROOT), m3.group(2))
                key = kind + (" in " + site if site else "")
                errors[key] = errors.get(key, 0) + 1
            i += 1
    return errors, leaks, totals


def sanitizer_section():
    logs = os.path.join(WORK, "sanitizer-logs")
    os.makedirs(logs, exist_ok=True)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:log_path=%s/asan" % logs,
               UBSAN_OPTIONS="print_stacktrace=1:log_path=%s/ubsan" % logs,
               LSAN_OPTIONS="log_path=%s/asan" % logs)
    progress("sanitizers: the test suite under ASan, UBSan and LeakSanitizer")
    start = time.time()
    ctest = subprocess.run(["ctest", "--test-dir", "build/asan", "-j3"], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True)
    suite_seconds = time.time() - start
    summary = first_line(ctest.stdout, "tests passed") or "ctest printed no summary"
    progress("sanitizers: a headless game run")
    game = tempfile.mkdtemp(prefix="plankora-asan-", dir=WORK)
    game_run = game_env({}, game)
    game_run.update(ASAN_OPTIONS=env["ASAN_OPTIONS"], UBSAN_OPTIONS=env["UBSAN_OPTIONS"])
    subprocess.run([ASAN, "--headless", "--frames", "600", "--data-dir", game], env=game_run,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    errors, leaks, totals = parse_reports(glob.glob(os.path.join(logs, "*")))
    print("## 4. Sanitizers\n")
    print("The test suite (`build/asan`, leak checking on) and a 600-frame headless game run: %s (%.0f s).\n"
          % (summary, suite_seconds))
    print("| report | count |\n|---|---:|")
    if not errors:
        print("| AddressSanitizer and UBSan errors | 0 |")
    for key, n in sorted(errors.items(), key=lambda kv: -kv[1]):
        print("| %s | %d |" % (escape(key), n))
    print()
    print("| leaks | reports | bytes |\n|---|---:|---:|")
    for owner, label in (("project", "the project's own code"), ("tests", "test code"), ("libraries", "inside libraries")):
        print("| %s | %d | %d |" % (label, totals[owner][1], totals[owner][0]))
    for owner, label in (("project", "Own leaks"), ("tests", "Test leaks"), ("libraries", "Library leaks")):
        if leaks[owner]:
            print("\n%s, by where they were allocated (first %d):\n" % (label, min(10, len(leaks[owner]))))
            print("| where | reports | bytes |\n|---|---:|---:|")
            for where, (size, n) in sorted(leaks[owner].items(), key=lambda kv: -kv[1][0])[:10]:
                print("| %s | %d | %d |" % (escape(where), n, size))
    print()


# The report -----------------------------------------------------------------------------------------

def main():
    print("# Plankora reliability report\n")
    print("Kill seed %d (`scripts/reliability.sh --seed %d` repeats the kills).\n" % (SEED, SEED))
    rng = random.Random(SEED)
    print("## 1. Save kill loop\n")
    print("A process loads the record and saves it changed, again and again; it is killed with `kill -9` after "
          "0-2 completed saves and a random delay, then the store is read as the game would.\n")
    print("| store | kills | landing after a save | torn stores | unreadable records | progress lost | "
          "most temporary files at once | left at the end | left after a later start |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for label, kills, filler, delay in (("small", int(os.environ["RELIABILITY_KILLS"]), 0, 0.003),
                                        ("20 MB", int(os.environ["RELIABILITY_LARGE_KILLS"]), 20 << 20, 0.25)):
        if kills <= 0:
            continue
        progress("kill loop: %d kills, %s store" % (kills, label))
        s = kill_loop(kills, filler, delay, rng)
        print("| %s | %d%s | %d | %s | %s | %s | %d | %d files, %.1f MB | %s |" % (
            label, s["kills"], " (%d helper failures)" % s["failed"] if s["failed"] else "", s["landed"],
            cell_count(s["torn"]), cell_count(s["unreadable"]), cell_count(s["lost"]), s["most_left"],
            s["left_count"], s["left_bytes"] / 1e6,
            ("**%d files, %.1f MB**" % (s["after_start_count"], s["after_start_bytes"] / 1e6))
            if s["after_start_count"] else "0"))
    print()

    print("## 2. Hostile inputs\n")
    print("Each file in place in a fresh data folder (or served as the remote catalogue, configuration or "
          "board: `--level 101`, past the built-in levels, is a remote board), then `plankora --headless --frames 300`. Fault numbers "
          "are those of the issue; \"kept well\" rows must stay as they are, \"new\" rows are faults the fuzz "
          "targets found (\"new, mended\": mended with them). Bad outcomes are in bold. Running as root, a read-only or full data folder cannot "
          "be made here and is left out; the countdown during a slow download is not a file and is left out.\n")
    builds = [("release", RELEASE)] + ([("ASan+UBSan", ASAN)] if SANITIZERS and os.path.exists(ASAN) else [])
    print("| input | fault | " + " | ".join(b for b, _ in builds) + " | evidence (%s) | seconds |" % builds[-1][0])
    print("|---|---|" + "---|" * len(builds) + "---|---:|")
    bad = 0
    for case in cases():
        results = []
        for name, binary in builds:
            progress("hostile input (%s): %s" % (name, case.kind))
            results.append(run_case(case, binary))
        bad += sum(r[0] in BAD for r in results)
        print("| %s | %s | %s | %s | %s |" % (escape(case.kind), case.fault, " | ".join(cell(r[0]) for r in results),
                                             escape(results[-1][1]), results[-1][2]))
    print("\nBad outcomes: %d.\n" % bad)

    print("## 3. Fuzz targets\n")
    fuzz = read(os.path.join(WORK, "fuzz.md"))
    print(fuzz.strip() + "\n" if fuzz else "Not run (`--skip-fuzz`, or the fuzz build failed: see %s/fuzz.err).\n" % WORK)

    if SANITIZERS:
        sanitizer_section()
    else:
        print("## 4. Sanitizers\n\nNot run (`--skip-sanitizers`).\n")


def cell_count(n):
    return "**%d**" % n if n else "0"


main()
PY
