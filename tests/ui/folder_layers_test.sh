#!/usr/bin/env bash
# The printer interface is a stack of folders, each standing only on the ones below it, and the
# platform stands on nothing of the driver's. Prints every include that runs against the direction
# and fails if there is one.
#   usage: folder_layers_test.sh <source dir>
set -euo pipefail
source_dir=${1:?usage: folder_layers_test.sh <source dir>}
ui_dir=$source_dir/winnt4.0/ui

# Each ui folder's level: a file may include folders of a lower level, or of the same level when that
# folder comes later in this table (so the folders of one level use one another only one way).
layers=(
  "dll 5" "exports 5"
  "sheet 4"
  "printer 3" "favourites 3" "fax 3" "pages 3" "docevent 3"
  "framework 2"
  "preview 1"
)
declare -A level order
for i in "${!layers[@]}"; do
  read -r folder lvl <<<"${layers[$i]}"
  level[$folder]=$lvl
  order[$folder]=$i
done

faults=0
for folder_dir in "$ui_dir"/*/; do
  folder=$(basename "$folder_dir")
  if [[ -z ${level[$folder]:-} ]]; then
    echo "ui folder $folder has no level in the table"
    faults=$((faults + 1))
    continue
  fi
  while IFS=: read -r file _ line; do
    [[ $line =~ include[[:space:]]*\"([^/\"]+)/ ]] || continue
    target=${BASH_REMATCH[1]}
    [[ -n ${level[$target]:-} && $target != "$folder" ]] || continue
    if ((level[$target] > level[$folder])) ||
       ((level[$target] == level[$folder] && order[$target] < order[$folder])); then
      echo "${file#"$ui_dir"/} includes $target/, which stands above $folder/"
      faults=$((faults + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$folder_dir" || true)
done

while IFS= read -r hit; do
  echo "platform includes the driver's ${hit#"$source_dir"/}"
  faults=$((faults + 1))
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"winnt4\.0/' "$source_dir/platform" || true)

if ((faults > 0)); then
  echo "$faults include(s) against the layering"
  exit 1
fi
