#!/usr/bin/env bash
# Writes the KVT stream and the device bytes of every job of data/jobs into OUT (JOB.kvt, JOB.prn,
# JOB.sizes), printed with the programs of BIN under a still clock, so that two builds can be
# compared byte for byte. Each job prints in a fresh sandbox; a job whose script says "# after: JOB"
# finds that job printed there before it:
#   bash scripts/device-bytes.sh old/bin /tmp/before
#   bash scripts/device-bytes.sh build/bin /tmp/after && diff -r /tmp/before /tmp/after
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: device-bytes.sh BIN OUT" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
bin="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

# The quoted text of a job's first line that starts with the word, or the default.
quoted() {
  local line
  line="$(grep -m1 "^$2 " "$1" || true)"
  if [ -z "$line" ]; then echo "$3"; else echo "$line" | sed -E 's/^[a-z]+ "([^"]*)".*/\1/'; fi
}

for job in data/jobs/*.job; do
  name="$(basename "$job" .job)"
  rm -rf "${root:?}"/* && export KVT_ROOT="$root"
  prior="$(sed -n 's/^# after: //p' "$job")"
  if [ -n "$prior" ]; then
    "$bin/kvtprint" "data/jobs/$prior" "$root/prior.kvt" --device "$root/prior.prn" >/dev/null
  fi
  "$bin/kvtprint" "$job" "$out/$name.kvt" >/dev/null
  codepage="$(grep -m1 '^codepage ' "$job" | awk '{print $2}' || true)"
  "$bin/kvtspoolplay" --clock 2026,12,4,17,2,30,0,0 --ticks 1000 --code-page "${codepage:-1252}" \
    "$(quoted "$job" printer "Ormix MF C4500")" "$(quoted "$job" document "kvtprint job")" \
    "$out/$name.kvt" "$out/$name.prn" "$out/$name.sizes"
  echo "$name: $(stat -c %s "$out/$name.kvt") stream bytes, $(stat -c %s "$out/$name.prn") device bytes"
done
