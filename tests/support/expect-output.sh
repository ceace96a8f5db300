#!/usr/bin/env bash
# expect-output.sh EXIT_CODE REGEX COMMAND...: passes when COMMAND exits with EXIT_CODE and its
# output (stdout and stderr) matches REGEX.
set -uo pipefail
want=$1 pattern=$2
shift 2
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
if [ "$rc" -ne "$want" ]; then
  echo "expect-output: exit code $rc, expected $want" >&2
  exit 1
fi
if ! grep -Eq -- "$pattern" <<<"$out"; then
  echo "expect-output: output does not match: $pattern" >&2
  exit 1
fi
