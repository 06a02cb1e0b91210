#!/usr/bin/env bash
# Makes the Debian package of a built tree (cpack -G DEB) in a folder of its
# own and checks it as a Debian developer would before publishing it:
#   - lintian finds no error, warning or info tag in the package;
#   - its copyright file is machine-readable (DEP-5) and gives every file a
#     licence whose text it holds;
#   - the changelog's latest entry and the AppStream releases name the
#     package's version;
#   - the AppStream description is valid (appstreamcli validate).
# Usage: scripts/check-package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! (cd "$build" && cpack -G DEB -B "$out/cpack") >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
debs=("$out"/cpack/tervona_*.deb)
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
echo "package: $(basename "$deb")"
root="$out/root"
dpkg-deb -x "$deb" "$root"
doc="$root/usr/share/doc/tervona"

# lintian reads the DEP-5 form of a copyright file only in a source package:
# one made of the installed files, whose paths the file's patterns name.
source="$out/source/tervona-$version"
mkdir -p "$source/debian/source"
cp -a "$root/." "$source/"
cp "$doc/copyright" "$source/debian/copyright"
zcat "$doc/changelog.gz" >"$source/debian/changelog"
echo '3.0 (native)' >"$source/debian/source/format"
printf 'Source: tervona\nMaintainer: %s\nStandards-Version: 4.6.2\n\nPackage: tervona\nArchitecture: any\nDescription: %s\n' \
  "$(dpkg-deb -f "$deb" Maintainer)" "$(dpkg-deb -f "$deb" Description)" >"$source/debian/control"
(cd "$out/source" && dpkg-source -Zgzip -b "tervona-$version" >/dev/null)

# lintian unpacks what it reads: as root, it does so as nobody.
chmod -R a+rX "$out"
as_reader=()
[ "$(id -u)" -eq 0 ] && as_reader=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env)
lint() { (cd /tmp && "${as_reader[@]}" lintian --fail-on error,warning,info --display-info "$@"); }
lint "$deb"
echo "lintian: no error, warning or info tag"
lint --check-part debian/copyright/dep5 "$out/source/tervona_$version.dsc"
echo "copyright: machine-readable, a licence for every file"

logged=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
if [ "$logged" != "$version" ]; then
  echo "the changelog's latest entry is for $logged, the package is $version" >&2
  exit 1
fi
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
if ! grep -q "<release version=\"$version\"" "${metainfo[@]}"; then
  echo "the AppStream releases do not name $version" >&2
  exit 1
fi
echo "changelog and AppStream releases: $version"

appstreamcli validate --no-net "${metainfo[@]}"
