#!/usr/bin/env bash
# Installs a Qt 5 and a Qt 6 build into one prefix, checks that they share no library,
# tool or package file, then runs each build's install test (CMake consumer, pkg-config,
# Python package, mrvview) against that one prefix.
#   tests/install/side_by_side.sh [QT5_BUILD_DIR] [QT6_BUILD_DIR]   (default build, build-qt6)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$ROOT"
QT5="${1:-build}"
QT6="${2:-build-qt6}"
PREFIX="$(mktemp -d /tmp/mrvpagekit-both-XXXXXX)"
trap 'rm -rf "$PREFIX"' EXIT

cmake --install "$QT5" --prefix "$PREFIX" >/dev/null
cp "$QT5/install_manifest.txt" "$PREFIX.qt5"
cmake --install "$QT6" --prefix "$PREFIX" >/dev/null
cp "$QT6/install_manifest.txt" "$PREFIX.qt6"
trap 'rm -rf "$PREFIX" "$PREFIX.qt5" "$PREFIX.qt6"' EXIT

# Both install the header, the Python package, the documentation and the demo skin, the same files
# from the same sources; everything else must have its own name.
shared="$(sort "$PREFIX.qt5" | comm -12 - <(sort "$PREFIX.qt6") | sed "s|^$PREFIX/||")"
clash="$(grep -vE '^(include/MrvPageKit\.h|lib/python3[^/]*/dist-packages/mrvpagekit/|share/doc/|share/MrvPageKit/skins/)' <<<"$shared" || true)"
if [ -n "$clash" ]; then
  echo "side_by_side: both builds install these files:" >&2
  echo "$clash" >&2
  exit 1
fi
echo "side_by_side: $(wc -l <"$PREFIX.qt5") + $(wc -l <"$PREFIX.qt6") files, shared only: header, Python package, docs, demo skin"

# Each major's hosts refuse the other major's library with a message that says so.
lib="$PREFIX/$(grep -m1 -oE 'lib[^/]*/libMrvPageKit.so$' "$PREFIX.qt5")"
lib6="$PREFIX/$(grep -m1 -oE 'lib[^/]*/libMrvPageKit-qt6.so$' "$PREFIX.qt6")"
expect_refused() { # expected-text command...
  local want="$1" out rc=0; shift
  out="$(QT_QPA_PLATFORM=offscreen "$@" 2>&1)" || rc=$?
  if [ "$rc" -eq 0 ] || ! grep -qF "$want" <<<"$out"; then
    echo "side_by_side: expected a refusal naming \"$want\" from $*, got (exit $rc):" >&2
    echo "$out" >&2
    exit 1
  fi
}
expect_refused "is built against Qt 6, but this mrvview is built against Qt 5" \
  env MRVPAGEKIT_LIBRARY="$lib6" "$PREFIX/bin/mrvview" --skin examples/skins/demo --screenshot "$PREFIX/x.png" main
expect_refused "is built against Qt 5, but this mrvview is built against Qt 6" \
  env MRVPAGEKIT_LIBRARY="$lib" "$PREFIX/bin/mrvview-qt6" --skin examples/skins/demo --screenshot "$PREFIX/x.png" main
for pair in "PyQt5 $lib6 6" "PyQt6 $lib 5"; do
  set -- $pair
  expect_refused "it is built against Qt $3, but this process uses $1" \
    env PYTHONPATH="$ROOT/python" /usr/bin/python3 -c \
    "import sys, $1.QtWidgets as w; app = w.QApplication([]); import mrvpagekit; mrvpagekit.PageKit(sys.argv[1])" "$2"
done
echo "side_by_side: mrvview and the Python package refuse the other major's library"

for build in "$QT5" "$QT6"; do
  MRV_INSTALL_PREFIX="$PREFIX" ctest --test-dir "$build" -R '^install_consumer$' --output-on-failure
done
echo "side_by_side: both Qt majors work from $PREFIX"
