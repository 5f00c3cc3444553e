#!/usr/bin/env bash
# How often the app wakes while nothing happens: the window on a returning
# user's home screen, left alone after its first card turn, on a virtual X
# server (or the display already set). Prints voluntary context switches a
# second of the app thread and of the whole process, and its CPU share.
#
#   bench/idle-wakeups.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
app="$(cd "$build" && pwd)/bumblekin"
if [ ! -x "$app" ]; then
  echo "The app is not built yet: $app is missing." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${IDLE_WAKEUPS_UNDER_X:-}" ]; then
  IDLE_WAKEUPS_UNDER_X=1 exec xvfb-run -a "$0" "$build" "$seconds"
fi

storage=$(mktemp -d "${TMPDIR:-/tmp}/bumblekin-idle.XXXXXX")
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$storage"' EXIT
# A profile saved by an earlier run, so the splash gives way to the home screen.
birthday=$(( ($(date +%s) - 49 * 86400) * 1000 ))
cat > "$storage/App-data.xml" <<EOF
<App-data><firstRun>false</firstRun><totalUses>2</totalUses><parentName>Sam</parentName><babyName>Mia</babyName><babyGender>female</babyGender><birthday>$birthday</birthday><alreadyRated>true</alreadyRated><noThanksCounter>0</noThanksCounter><dayCountStartDate></dayCountStartDate><tapInCount></tapInCount><completedActivities></completedActivities></App-data>
EOF

BUMBLEKIN_ANALYTICS_ENDPOINT=http://127.0.0.1:9/collect QT_QPA_PLATFORM=xcb "$app" --storage "$storage" > "$storage/app.log" 2>&1 &
pid=$!
# The splash (2 s), the arrival, the flip a second later, the number's 2.5 s and the turn back.
sleep 9
if ! kill -0 "$pid" 2>/dev/null; then
  echo "The app ended early:" >&2
  cat "$storage/app.log" >&2
  exit 1
fi

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "$1"; }
process_switches() { local sum=0 n; for f in /proc/"$pid"/task/*/status; do n=$(switches "$f" 2>/dev/null || echo 0); sum=$((sum + ${n:-0})); done; echo "$sum"; }
cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$pid"/stat; }

main0=$(switches /proc/"$pid"/task/"$pid"/status); all0=$(process_switches); cpu0=$(cpu_ticks)
sleep "$seconds"
main1=$(switches /proc/"$pid"/task/"$pid"/status); all1=$(process_switches); cpu1=$(cpu_ticks)

hz=$(getconf CLK_TCK)
awk -v m=$((main1 - main0)) -v a=$((all1 - all0)) -v c=$((cpu1 - cpu0)) -v s="$seconds" -v hz="$hz" 'BEGIN {
  printf "idle home screen, %d s: app thread %.1f wake-ups/s (%d), whole process %.1f wake-ups/s (%d), CPU %.2f %% of a core\n",
    s, m / s, m, a / s, a, 100 * c / hz / s
}'
