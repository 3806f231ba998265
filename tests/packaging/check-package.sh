#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as a package manager would meet it:
# its control fields, its file list, lintian's verdict (where lintian is installed), and that it
# installs into an empty root, runs from there, and removes without leaving a file behind.
#   check-package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd); source=$(cd "$2" && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/quillo_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no quillo_VERSION_ARCH.deb"; exit 1; }
version=$(sed -n 's/^project(quillo VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "quillo_${version}_${arch}.deb" ] || fail "named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# Computed from the programs: the libraries they link, each with a version.
for library in libsdl2 libfreetype6 libfontconfig1 libespeak-ng1 libpng16 libsndfile1 libc6 libstdc++6; do
  grep -qE "(^|, )${library//+/\\+}[^,]* \(>= " <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -q espeak-ng-data <<<"$depends" || fail "Depends lacks the voices"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files"
for file in /usr/bin/quillo /usr/bin/quillo-script /usr/bin/quillo-convert /usr/bin/quillo-detect /usr/bin/quillo-speak \
    /usr/share/applications/quillo.desktop /usr/share/metainfo/io.github.quillo.Quillo.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/quillo.svg /usr/share/icons/hicolor/16x16/apps/quillo.png \
    /usr/share/icons/hicolor/256x256/apps/quillo.png /usr/share/man/man1/quillo.1.gz \
    /usr/share/man/man1/quillo-script.1.gz /usr/share/man/man1/quillo-convert.1.gz \
    /usr/share/man/man1/quillo-detect.1.gz /usr/share/man/man1/quillo-speak.1.gz /usr/share/doc/quillo/copyright \
    /usr/share/doc/quillo/changelog.gz /usr/share/quillo/samples/russian-cp1251.txt; do
  grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
# Nothing of the build or the tests: only /usr, and no test or benchmark programs.
grep -vE '^/usr(/|$)|^/$' "$work/files" | grep . && fail "files outside /usr"
grep -E 'test|bench|gallery' "$work/files" | grep -v '^/usr/share/quillo/samples' && fail "development files in the package"

if command -v lintian >/dev/null; then
  # Errors fail; warnings are shown.
  # lintian keeps its scratch files in TMPDIR, and leaves some there: they go with the work folder.
  TMPDIR="$work" lintian --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1
  cat "$work/lintian"
  grep -q '^E: ' "$work/lintian" && fail "lintian errors"
else
  echo "lintian is not installed: its check is skipped"
fi

# Install into an empty root with dpkg's own bookkeeping, run the tools from there, remove.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log"; fail "dpkg -i"; }
[ -x "$root/usr/bin/quillo" ] || fail "quillo not installed"
[ "$("$root/usr/bin/quillo-convert" --version)" = "quillo-convert $version" ] || fail "installed quillo-convert --version"
[ "$("$root/usr/bin/quillo-speak" --version)" = "quillo-speak $version" ] || fail "installed quillo-speak --version"
# The reader leaves a state file beside the book it opened, so it reads a copy of the sample.
home="$work/home"; mkdir -p "$home"
cp "$root/usr/share/quillo/samples/russian-cp1251.txt" "$work/sample.txt"
printf 'File=%s\r\nCodePage=Auto\r\n' "$work/sample.txt" > "$home/quillo.cfg"
dump=$(printf 'dump\n' | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/usr/bin/quillo-script" --home "$home" 2>&1)
grep -q "state book=\"$work/sample.txt\"" <<<"$dump" || { echo "$dump" | head -20; fail "the installed reader does not open a book"; }
grep -qE 'state pageLength=[1-9]' <<<"$dump" || fail "the installed reader shows no page"
# The reader's Save as audio runs the installed quillo-speak beside it: it speaks the sample.
"$root/usr/bin/quillo-speak" -j 2 --to 300 -o "$work/sample.wav" "$work/sample.txt" 2>"$work/speak.log" \
  || { cat "$work/speak.log"; fail "the installed quillo-speak does not speak"; }
[ "$(stat -c %s "$work/sample.wav")" -gt 20000 ] || fail "the installed quillo-speak wrote no audio"
dpkg --root="$root" --force-not-root --log=/dev/null --purge quillo >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o \( -type f -o -type l \) -print)
[ -z "$left" ] || fail "files left after removal: $left"

[ $status -eq 0 ] && echo "package $(basename "$deb") checked"
exit $status
