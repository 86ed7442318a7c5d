#!/usr/bin/env bash
# Writes the KVT stream and the device bytes of every job of data/jobs into OUT (JOB.kvt, JOB.prn,
# JOB.sizes, and JOB-form.prn for a job the printer interface sends of its own at the document's start,
# a stored form sent again), printed with the programs of BIN under a still clock, so that two builds
# can be compared byte for byte. Each job prints in a fresh sandbox; a job whose script says
# "# after: JOB" finds that job printed there before it, spooled under the same clock (so that the
# form it stores is the same in every run):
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

# The stream of a job through kvtspool under the still clock: spool JOB STREAM DEVICE SIZES.
spool() {
  local codepage
  codepage="$(grep -m1 '^codepage ' "$1" | awk '{print $2}' || true)"
  "$bin/kvtspoolplay" --clock 2026,12,4,17,2,30,0,0 --ticks 1000 --code-page "${codepage:-1252}" \
    "$(quoted "$1" printer "Ormix MF C4500")" "$(quoted "$1" document "kvtprint job")" "$2" "$3" "$4"
}

for job in data/jobs/*.job; do
  name="$(basename "$job" .job)"
  rm -rf "${root:?}"/* && export KVT_ROOT="$root"
  prior="$(sed -n 's/^# after: //p' "$job")"
  if [ -n "$prior" ]; then
    "$bin/kvtprint" "data/jobs/$prior" "$root/prior.kvt" >/dev/null
    spool "data/jobs/$prior" "$root/prior.kvt" "$root/prior.prn" "$root/prior.sizes"
  fi
  # kvtprint writes the jobs the printer interface sends of its own beside its device file
  # (NAME-form.prn, NAME-form-2.prn ...); its own device file is made again below, under the clock.
  "$bin/kvtprint" "$job" "$out/$name.kvt" --device "$root/$name.prn" >/dev/null
  forms=""
  for form in "$root/$name"-form*.prn; do
    [ -e "$form" ] || continue
    cp "$form" "$out/"
    forms="$forms, $(stat -c %s "$form") bytes in $(basename "$form")"
  done
  spool "$job" "$out/$name.kvt" "$out/$name.prn" "$out/$name.sizes"
  echo "$name: $(stat -c %s "$out/$name.kvt") stream bytes, $(stat -c %s "$out/$name.prn") device bytes$forms"
done
