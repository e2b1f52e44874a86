#!/usr/bin/env bash
# Measures the game beside a bare SDL2 window on this machine and prints the performance table: idle CPU in
# a window with the board shown, boot to the first presented frame and to the board scene, the logic and tap
# frames, the main thread's part of a full save, and peak memory. Ratios are what count between machines.
#
#   tools/perf-table.sh [BUILD_DIR]      (default: build; needs qh_bare_window, qh_perf_probe and the benches)
#
# The window runs on Xvfb (Debian's xvfb, installed when missing) with Mesa's software GL.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
RUNS="${PERF_RUNS:-3}"
IDLE_SECONDS="${PERF_IDLE:-5}"

if ! command -v Xvfb >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends xvfb libgl1-mesa-dri
fi
for f in tools/qh_bare_window tools/qh_perf_probe app/quillhaven bench/bench_frame bench/bench_save; do
  [ -x "$BUILD/$f" ] || { echo "missing $BUILD/$f: build first" >&2; exit 1; }
done

WORK="$(mktemp -d)"
DISPLAY_NUMBER=$((90 + RANDOM % 100))
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
export DISPLAY=":$DISPLAY_NUMBER" LIBGL_ALWAYS_SOFTWARE=1
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break; sleep 0.1; done

PROBE="$BUILD/tools/qh_perf_probe"
value() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }

# Bare window and game alternate, so a busy moment of the machine falls on both.
for run in $(seq "$RUNS"); do
  "$PROBE" --mark "first frame presented" --idle-after "first frame presented" --settle 1 \
    --idle "$IDLE_SECONDS" -- "$BUILD/tools/qh_bare_window" >"$WORK/bare.$run"
  rm -rf "$WORK/data"
  "$PROBE" --mark "first frame presented" --mark "[GameScene] StartGame" \
    --idle-after "[GameScene] StartGame" --settle 3 --idle "$IDLE_SECONDS" --timeout 60 -- \
    "$BUILD/app/quillhaven" --data-dir "$WORK/data" >"$WORK/game.$run"
done

# The median of the runs of one figure.
median() {
  local key="$1" prefix="$2"
  for run in $(seq "$RUNS"); do value "$key" "$WORK/$prefix.$run"; done | sort -g | awk '
    { v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

"$BUILD/bench/bench_frame" --benchmark_format=json --benchmark_out="$WORK/frame.json" \
  --benchmark_out_format=json >/dev/null 2>&1
"$BUILD/bench/bench_save" --benchmark_format=json --benchmark_out="$WORK/save.json" \
  --benchmark_out_format=json >/dev/null 2>&1

python3 - "$WORK" "$RUNS" <<'EOF'
import json, statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])

def probe(prefix, key):
    values = []
    for run in range(1, runs + 1):
        for line in open(f"{work}/{prefix}.{run}"):
            k, v = line.split()
            if k == key: values.append(float(v))
    return statistics.median(values)

def bench(name):
    out = {}
    for b in json.load(open(f"{work}/{name}.json"))["benchmarks"]:
        out[b["name"].split("/")[0]] = b
    return out

frame, save = bench("frame"), bench("save")
bare_cpu, game_cpu = probe("bare", "cpu_total"), probe("game", "cpu_total")
game_main = probe("game", "cpu_main")
bare_boot = probe("bare", "mark0")
game_first, game_board = probe("game", "mark0"), probe("game", "mark1")
peak = probe("game", "maxrss_kb") / 1024
rss_start, rss_end = probe("game", "rss_start_kb") / 1024, probe("game", "rss_end_kb") / 1024
idle = frame.get("BM_BoardIdleLogic", {})
tap = frame.get("BM_BoardTap", {})
drag = frame.get("BM_BoardDrag", {})
draw = frame.get("BM_BoardDraw", {})
full_save = save.get("BM_SaveAllRecordsMainThread", {})

def ok(flag): return "met" if flag else "MISSED"

rows = [
    ("idle CPU in a window, board shown", f"{game_cpu:.1f}% of a core (main thread {game_main:.1f}%)",
     f"bare window {bare_cpu:.1f}%", f"{game_cpu / max(bare_cpu, 0.1):.2f}x, goal <= 1x",
     ok(game_cpu <= bare_cpu)),
    ("boot to the first presented frame", f"{game_first:.3f} s", f"bare window {bare_boot:.3f} s",
     f"{game_first / bare_boot:.2f}x, goal <= 1.5x", ok(game_first <= 1.5 * bare_boot)),
    ("boot to the board scene started", f"{game_board:.3f} s", f"bare window {bare_boot:.3f} s",
     f"{game_board / bare_boot:.2f}x, goal <= 2x plus the overlay's waits", ""),
    ("one logic frame, full board, idle",
     f"{idle.get('us_per_frame', 0):.1f} us (max {idle.get('max_us', 0):.1f} us)", "16.7 ms frame",
     "goal < 100 us", ok(idle.get("us_per_frame", 1e9) < 100)),
    ("the frame of a tap / a drag",
     f"CPU max {tap.get('max_cpu_us', 0):.1f} us / {drag.get('max_cpu_us', 0):.1f} us "
     f"(wall max {tap.get('max_us', 0):.0f} / {drag.get('max_us', 0):.0f} us, mean "
     f"{tap.get('us_per_frame', 0):.1f} / {drag.get('us_per_frame', 0):.1f} us)", "1 ms budget",
     "goal every frame < 500 us of CPU",
     ok(max(tap.get("max_cpu_us", 1e9), drag.get("max_cpu_us", 1e9)) < 500)),
    ("draw of a full board (software renderer)", f"{draw.get('real_time', 0):.0f} us", "", "", ""),
    ("main-thread part of a full save",
     f"{full_save.get('real_time', 0):.0f} us (CPU 99th percentile {full_save.get('p99_cpu_us', 0):.0f} us, "
     f"CPU max {full_save.get('max_cpu_us', 0):.0f} us, wall max {full_save.get('max_us', 0):.0f} us; "
     f"a session's first {full_save.get('first_cpu_us', 0):.0f} us)",
     "2 ms budget",
     "goal < 1 ms of CPU (99 saves in 100)", ok(full_save.get("p99_cpu_us", 1e9) < 1000)),
    ("peak memory, windowed session", f"{peak:.0f} MiB (idle {rss_start:.0f} -> {rss_end:.0f} MiB)",
     "200 MB budget", "goal flat, < 200 MB", ok(peak < 190 and rss_end - rss_start < 2)),
]
load = open("/proc/loadavg").read().split()[:3]
print(f"medians of {runs} runs each; load average {' '.join(load)}")
print("| figure | the game | anchor | ratio / goal | |")
print("|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
EOF
