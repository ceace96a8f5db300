#!/usr/bin/env bash
# Installs what the project needs, builds it and starts the app.
#
# The app keeps its session only in the system key chain (Secret Service). When this session has
# none (a headless server, a bare container), a private D-Bus session with its own unlocked
# gnome-keyring is started for this run only, and the script says so.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

# The development back end, on loopback, with its records kept between runs.
demo_dir="$HOME/.local/share/brindle-demo"
mkdir -p "$demo_dir"
port="${BRINDLE_DEV_PORT:-8787}"
# The QR host's codes are signed with a key the back end shares: both get the same one.
export BRINDLE_QR_SHARED_SECRET="${BRINDLE_QR_SHARED_SECRET:-brindle-development-qr-shared-secret-0123456789-abcdefghijklmnop}"
export BRINDLE_API_BASE_URL="http://127.0.0.1:$port"
# A second app (a worker beside a supervisor's QR host) uses the back end the first one started.
if curl -s -o /dev/null "$BRINDLE_API_BASE_URL/api/v1/brand?subdomain=demo"; then
  echo "run: using the development back end already running on port $port." >&2
else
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

app=(build/host/brindle_go "$@")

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
echo "run: unlocked gnome-keyring for this demo (stored in ~/.local/share/brindle-demo/keyring)." >&2
keyring_home="$demo_dir/keyring"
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
