#!/usr/bin/env bash
# Installs what the project needs, builds it and starts the app.
#
# The app keeps its session only in the system key chain (Secret Service). When this session has
# none (a headless server, a bare container), a private D-Bus session with its own unlocked
# gnome-keyring is started for this run only, and the script says so.
#
# A second app beside the first (a worker beside a supervisor's QR host) runs under its own
# profile: `BRINDLE_DEMO_PROFILE=worker ./scripts/run.sh` or `./scripts/run.sh --profile worker`.
# A profile has its own key-chain account, its own local data (database) and, when the key chain
# is the private one, its own keyring folder and daemon, all under
# ~/.local/share/brindle-demo/profiles/<name>; it uses the back end the first app started.
set -euo pipefail
cd "$(dirname "$0")/.."

# The profile: --profile NAME (taken out of the app's arguments), else BRINDLE_DEMO_PROFILE, else
# the key-chain account when one is given; none is the first app's.
profile="${BRINDLE_DEMO_PROFILE:-${BRINDLE_SECURE_STORE_ACCOUNT:-}}"
app_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --profile) [ $# -ge 2 ] || { echo "run: --profile needs a name." >&2; exit 2; }
               profile=$2; shift 2 ;;
    --profile=*) profile=${1#--profile=}; shift ;;
    *) app_args+=("$1"); shift ;;
  esac
done
# A folder name, whatever the account looks like.
profile=${profile//[^A-Za-z0-9_-]/_}

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

# The development back end, on loopback, with its records kept between runs.
demo_dir="$HOME/.local/share/brindle-demo"
mkdir -p "$demo_dir"
# The first app's private keyring keeps the folder it always had; another profile gets its own, so
# no two apps open one database file and no two keyring daemons share one keyring folder.
if [ -z "$profile" ]; then
  profile_home="$demo_dir/keyring"
else
  profile_home="$demo_dir/profiles/$profile"
  mkdir -p "$profile_home/data"
  export BRINDLE_SECURE_STORE_ACCOUNT="${BRINDLE_SECURE_STORE_ACCOUNT:-$profile}"
  # The app's data folder follows XDG_DATA_HOME; a profile never shares it, even one set for the
  # whole desktop.
  export XDG_DATA_HOME="$profile_home/data"
  echo "run: profile '$profile': key-chain account '$BRINDLE_SECURE_STORE_ACCOUNT', data in $profile_home." >&2
fi
port="${BRINDLE_DEV_PORT:-8787}"
# The back end gives every QR host session a key of its own. A shared key for the in-app QR host
# (for a back end without host sessions) is used only when BRINDLE_QR_SHARED_SECRET is set; the
# back end started here and the app both read it from there.
export BRINDLE_API_BASE_URL="http://127.0.0.1:$port"
# A second app (a worker beside a supervisor's QR host) uses the back end the first one started.
if curl -s -o /dev/null "$BRINDLE_API_BASE_URL/api/v1/brand?subdomain=demo"; then
  echo "run: using the development back end already running on port $port." >&2
else
  # It prints the admin token that its /__admin/* routes ask for; it signs tokens with a key made
  # once for this database file, which it keeps readable by this user only.
  build/devserver/brindle-devserver --port "$port" --db "$demo_dir/devserver.sqlite" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
fi
for _ in $(seq 1 50); do
  curl -s -o /dev/null "$BRINDLE_API_BASE_URL/api/v1/brand?subdomain=demo" && break
  sleep 0.1
done

# A desktop seldom has a position source: the demo stands inside the geofence of "Planta Vallejo"
# by replaying a short NMEA log, unless another log is given.
export BRINDLE_NMEA_FILE="${BRINDLE_NMEA_FILE:-$PWD/assets/demo/planta-vallejo.nmea}"

app=(build/host/brindle_go ${app_args[@]+"${app_args[@]}"})

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display here; starting the app offscreen in self-test mode instead of a window." >&2
  export QT_QPA_PLATFORM=offscreen
  app+=(--self-test)
fi

has_secret_service() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] &&
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true
}

if has_secret_service; then
  "${app[@]}"
  exit $?
fi

echo "run: no Secret Service in this session; starting a private D-Bus session with its own" >&2
echo "run: unlocked gnome-keyring for this demo (stored in $profile_home)." >&2
keyring_home="$profile_home"
mkdir -p "$keyring_home/data" "$keyring_home/runtime"
chmod 700 "$keyring_home/runtime"
export XDG_DATA_HOME="$keyring_home/data" XDG_RUNTIME_DIR="$keyring_home/runtime"
dbus-run-session -- bash -c '
  printf "brindle-demo" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  for _ in $(seq 1 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
    sleep 0.1
  done
  exec "$@"' bash "${app[@]}"
