#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with its own unlocked gnome-keyring, in a
# throw-away home, so key-store code meets a real Secret Service without touching the user's.
set -euo pipefail
if [ "${BRINDLE_IN_KEYRING_SESSION:-}" != 1 ]; then
  home=$(mktemp -d /tmp/brindle-keyring.XXXXXX)
  trap 'rm -rf "$home"' EXIT
  mkdir -p "$home/data" "$home/config" "$home/runtime"
  chmod 700 "$home/runtime"
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
    BRINDLE_IN_KEYRING_SESSION=1 dbus-run-session -- "$0" "$@"
  exit $?
fi
# Inside the private session: start the keyring unlocked with a throw-away password.
printf 'brindle-test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
for _ in $(seq 1 50); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
       org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; then
    break
  fi
  sleep 0.1
done
exec "$@"
