#!/usr/bin/env bash
# Builds the .deb from a build tree, unpacks it into a scratch root and starts the installed
# program's self-test there. Usage: deb-self-test.sh <build dir> <keyring wrapper>
set -euo pipefail
build=$1
keyring=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for needed in libqt6core6 libqt6quick6 qml6-module-qtquick-controls qt6-qpa-plugins; do
  grep -q "$needed" <<<"$depends" || { echo "missing dependency: $needed"; exit 1; }
done
listing=$(dpkg-deb -c "$deb")
if grep -q devserver <<<"$listing"; then
  echo "the development back end must not be in the app package"; exit 1
fi
for f in usr/bin/brindle_go usr/share/applications/io.brindle.BrindleGo.desktop \
         usr/share/metainfo/io.brindle.BrindleGo.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/io.brindle.BrindleGo.png; do
  grep -q "\./$f\$" <<<"$listing" || { echo "missing from the package: $f"; exit 1; }
done

# The licence notices the "Acerca de" page reads, every one the build tree holds.
for notice in "$build"/licenses/*.txt; do
  f=usr/share/brindle-go/licenses/$(basename "$notice")
  grep -q "\./$f\$" <<<"$listing" || { echo "missing from the package: $f"; exit 1; }
done

# The camera reader's module, loaded on first use, is in the package and finds its libraries.
scanner=$(grep -o '\./usr/lib/.*/qml/Brindle/Scanner/libbrindle_scanner\.so$' <<<"$listing") || {
  echo "missing from the package: the Brindle.Scanner module"; exit 1; }
grep -q "${scanner%/*}/qmldir\$" <<<"$listing" || { echo "missing from the package: the scanner's qmldir"; exit 1; }

dpkg-deb -x "$deb" "$work/root"
if ldd "$work/root/$scanner" | grep -q "not found"; then
  ldd "$work/root/$scanner"; echo "the scanner module does not find its libraries"; exit 1
fi
out=$("$keyring" "$work/root/usr/bin/brindle_go" --self-test 2>&1) || { echo "$out"; exit 1; }
echo "$out" | grep "self-test:"
grep -q "self-test: first screen 'tenantEntry' shown" <<<"$out"
