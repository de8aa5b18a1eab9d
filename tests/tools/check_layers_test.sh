#!/usr/bin/env bash
# tools/check_layers.sh over a tiny src/ tree and its layer graph: each row adds one line to
# one file of a fresh copy of the tree and gives what the check answers (empty: it accepts).
#   check_layers_test.sh CHECK_LAYERS_SH
set -euo pipefail
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Siblings formula and data on the platform, elements on formula only, the Qt part and the
# scripted stand-ins seen only by the layers that use them.
base=$tmp/base
mkdir -p "$base"/src/{platform/qt,formula,data,elements,document,shell,cli}
cat >"$base/layers.txt" <<'GRAPH'
# a comment
platform: platform
scripted: scripted platform
platform_qt: platform_qt platform
formula: formula platform
data: data platform
elements: elements formula platform
document: document elements formula platform
shell: shell document elements formula platform platform_qt
cli: cli shell document elements formula platform platform_qt scripted
platform/gdi.h = platform
platform/scripted_dialogs.h = scripted
platform/qt/qt_gdi.h = platform_qt
formula/calc.h = formula
formula/tree.h = formula
formula/tree.cpp = formula
data/series.h = data
elements/line.h = elements
elements/line.cpp = elements
document/graph.h = document
document/graph.cpp = document
shell/window.cpp = shell
cli/main.cpp = cli
GRAPH
while read -r path _ _; do
  case $path in */*) touch "$base/src/$path" ;; esac
done <"$base/layers.txt"
echo '#include "formula/tree.h"' >"$base/src/formula/calc.h"

failures=0
row=0
while IFS='|' read -r file line expected; do
  row=$((row + 1))
  tree=$tmp/row$row
  cp -r "$base" "$tree"
  echo "$line" >>"$tree/src/$file"
  status=0
  answer=$("$check" "$tree/src" "$tree/layers.txt" 2>&1) || status=$?
  if [ -z "$expected" ]; then
    [ $status -eq 0 ] && [ -z "$answer" ] && continue
  else
    [ $status -eq 1 ] && grep -qF -- "$expected" <<<"$answer" && continue
  fi
  echo "row $row: $file + $line: exit $status, answered: ${answer:-nothing}; expected: ${expected:-acceptance}" >&2
  failures=$((failures + 1))
done <<'ROWS'
document/graph.cpp|#include "elements/line.h"|
elements/line.cpp|#include <vector>|
shell/window.cpp|#include <QString>|
shell/window.cpp|#include "platform/qt/qt_gdi.h"|
cli/main.cpp|#include "platform/scripted_dialogs.h"|
elements/line.cpp|#include "../document/graph.h"|elements/line.cpp:1: includes "../document/graph.h": write a header of src/ as "layer/file.h", from src/
elements/line.cpp|#include "./line.h"|elements/line.cpp:1: includes "./line.h": write a header of src/
elements/line.cpp|#include "graph.h"|elements/line.cpp:1: includes "graph.h": write a header of src/
elements/line.cpp|#include <../document/graph.h>|elements/line.cpp:1: includes <../document/graph.h>: write a header of src/ in quotes
elements/line.cpp|#  include <document/graph.h>|elements/line.cpp:1: includes <document/graph.h>: write a header of src/ in quotes
elements/line.cpp|#include DOCUMENT_HEADER|elements/line.cpp:1: an include that is neither
elements/line.cpp|#include "document/graph.h"|elements/line.cpp:1: includes document/graph.h of the layer document, which elements does not see
formula/tree.cpp|#include "data/series.h"|formula/tree.cpp:1: includes data/series.h of the layer data, which formula does not see
document/graph.cpp|#include "platform/scripted_dialogs.h"|document/graph.cpp:1: includes platform/scripted_dialogs.h of the layer scripted, which document does not see
platform/gdi.h|#include "platform/qt/qt_gdi.h"|platform/gdi.h:1: includes platform/qt/qt_gdi.h of the layer platform_qt, which platform does not see
formula/tree.cpp|#include <QString>|formula/tree.cpp:1: includes <QString>: formula is Qt-free
document/graph.cpp|#include <qstring.h>|document/graph.cpp:1: includes <qstring.h>: document is Qt-free
formula/tree.cpp|#include "formula/missing.h"|formula/tree.cpp:1: includes formula/missing.h, which is no header of a layer
formula/tree.cpp|#include "formula/calc.h"|modules that include each other around a loop:
formula/stray.cpp|// compiled by nothing|formula/stray.cpp: belongs to no layer
ROWS
[ $failures -eq 0 ] || exit 1
echo "check_layers: $row rows answered as expected"
