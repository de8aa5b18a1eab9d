#!/usr/bin/env bash
# The layers of src/ as the build compiles them. The top CMakeLists.txt writes the graph it
# builds with to build/layers.txt: for each layer the layers whose headers its files see, and
# the layer of every file of src/. This check reads that graph, so it allows exactly what the
# build allows, and names the line of every include that
#   - is not written "layer/file.h" (or "layer/sub/file.h") in quotes, from src/: "..", "./",
#     a bare file name or a header of src/ in angle brackets would reach past the include roots;
#   - names a header of a layer the including file's layer does not see (a layer above, a
#     sibling, the scripted stand-ins for a user outside the command-line program);
#   - names a Qt header (<Q...>) in a layer that does not see platform/qt, the way to Qt;
# and every file of src/ that no layer compiles, and every loop of modules (x.h with x.cpp)
# that include each other. Exits 1 if it found any.
#   tools/check_layers.sh [SRC_DIR [LAYERS_FILE]]   (default: src/ and build/layers.txt)
set -euo pipefail
SRC=${1:-"$(dirname "$0")/../src"}
GRAPH=${2:-"$SRC/../build/layers.txt"}
if [ ! -r "$GRAPH" ]; then
  echo "check_layers: no layer graph $GRAPH: configure the build first (cmake --preset dev)" >&2
  exit 2
fi

declare -A sees layer_of
qt_layer=
while IFS= read -r line; do
  case $line in
    '#'* | '') ;;
    *': '*) sees[${line%%: *}]=" ${line#*: } " ;;
    *' = '*)
      path=${line%% = *}
      layer_of[$path]=${line#* = }
      if [[ $path == platform/qt/* ]]; then qt_layer=${layer_of[$path]}; fi
      ;;
    *)
      echo "check_layers: $GRAPH: cannot read the line: $line" >&2
      exit 2
      ;;
  esac
done <"$GRAPH"

status=0
fault() {
  echo "$1" >&2
  status=1
}
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

directive='^[[:space:]]*#[[:space:]]*(include_next|include|import)'
quoted="$directive"'[[:space:]]*"([^"]*)"'
angled="$directive"'[[:space:]]*<([^>]*)>'
layer_header='^[a-z0-9_]+(/[a-z0-9_]+)?/[A-Za-z0-9_]+\.h$'
qt_header='^(Q|q[a-z0-9_]*\.h$)'

mapfile -d '' files < <(find "$SRC" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
for file in "${files[@]}"; do
  rel=${file#"$SRC"/}
  layer=${layer_of[$rel]-}
  if [ -z "$layer" ]; then
    fault "$rel: belongs to no layer: no library or program of the build compiles it"
    continue
  fi
  seen=${sees[$layer]-}
  while IFS= read -r hit; do
    number=${hit%%:*}
    text=${hit#*:}
    if [[ $text =~ $quoted ]]; then
      target=${BASH_REMATCH[2]}
      if ! [[ $target =~ $layer_header ]]; then
        fault "$rel:$number: includes \"$target\": write a header of src/ as \"layer/file.h\", from src/ (no \"..\", no \"./\", no bare file name)"
        continue
      fi
      to=${layer_of[$target]-}
      if [ -z "$to" ]; then
        fault "$rel:$number: includes $target, which is no header of a layer of the build"
      elif [[ $seen != *" $to "* ]]; then
        fault "$rel:$number: includes $target of the layer $to, which $layer does not see (it sees:${seen% })"
      elif [ "${target%.h}" != "${rel%.*}" ]; then
        echo "${rel%.*} ${target%.h}" >>"$edges"
      fi
    elif [[ $text =~ $angled ]]; then
      target=${BASH_REMATCH[2]}
      if [[ $target == *..* || -e $SRC/$target ]]; then
        fault "$rel:$number: includes <$target>: write a header of src/ in quotes as \"layer/file.h\", without \"..\""
      elif [[ $target =~ $qt_header && $seen != *" $qt_layer "* ]]; then
        fault "$rel:$number: includes <$target>: $layer is Qt-free, Qt is reached only through platform/qt, which $layer does not see"
      fi
    else
      fault "$rel:$number: an include that is neither \"layer/file.h\" nor <header>: $text"
    fi
  done < <(grep -nE "$directive" "$file" || true)
done

# Modules that include each other, around a loop of any length: tsort names the modules of
# each loop it meets, one loop after another.
if ! loops=$(tsort "$edges" 2>&1 >/dev/null); then
  while IFS= read -r members; do
    fault "modules that include each other around a loop: $members"
  done < <(awk '/input contains a loop:$/ { if (m != "") print m; m = ""; next }
                { sub(/^tsort: /, ""); m = m (m == "" ? "" : ", ") $0 }
                END { if (m != "") print m }' <<<"$loops")
fi
exit $status
