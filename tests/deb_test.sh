#!/usr/bin/env bash
# The Debian package: CPack builds it from the install rules into a private
# folder; it holds the game under /usr with the program in /usr/games, its
# dependencies come from the program's libraries, the unpacked program finds
# its data from where the package puts it, and lintian reports no error or
# warning.
set -u

BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$SOURCE_DIR/tests/support/e2e.sh"

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
(cd "$BUILD_DIR" && cpack -G DEB --config CPackConfig.cmake -B "$work/pkg") >"$work/cpack.log" 2>&1
rc=$?
check "cpack builds the package" [ $rc = 0 ]
[ $rc = 0 ] || cat "$work/cpack.log"
deb=$(ls "$work"/pkg/kravelon_"$VERSION"_*.deb 2>/dev/null | head -1)
check "package file kravelon_${VERSION}_<arch>.deb" [ -n "$deb" ]
[ -n "$deb" ] || { finish; exit 1; }

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/games/kravelon /usr/share/games/kravelon/data.pak /usr/share/games/kravelon/config.ini \
         /usr/share/applications/org.kravelon.Kravelon.desktop \
         /usr/share/metainfo/org.kravelon.Kravelon.metainfo.xml \
         /usr/share/icons/hicolor/48x48/apps/kravelon.png /usr/share/icons/hicolor/256x256/apps/kravelon.png \
         /usr/share/man/man6/kravelon.6.gz /usr/share/doc/kravelon/copyright \
         /usr/share/doc/kravelon/changelog.gz; do
    check "package holds $f" grep -qx -- "$f" "$work/contents"
done
check "package installs only under /usr" [ -z "$(grep -v '^/usr/' "$work/contents" | grep -vx '/')" ]
check "no program left in /usr/bin" [ -z "$(grep '^/usr/bin/.' "$work/contents")" ]

field() { dpkg-deb -f "$deb" "$1"; }
check "version $VERSION" [ "$(field Version)" = "$VERSION" ]
check "section games" [ "$(field Section)" = games ]
for dep in libsdl1.2debian libsdl-image1.2 libsdl-ttf2.0-0 libmikmod3 libminizip1 libgl1 libc6; do
    check "depends on $dep" grep -q "\\b$dep\\b" <<<"$(field Depends)"
done

# The unpacked program, started elsewhere without a display, finds its data
# beside it and makes the player's settings before it reports the display.
dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/home" "$work/start"
(cd "$work/start" && env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" \
    SDL_AUDIODRIVER=dummy timeout -k 5 30 "$work/root/usr/games/kravelon" >"$work/out" 2>"$work/err")
check "unpacked program without a display exits 1" [ $? = 1 ]
check "unpacked program reports the display" grep -q "cannot open a display" "$work/err"
check "unpacked program made the player's config.ini" \
    cmp -s "$work/home/.config/kravelon/config.ini" "$work/root/usr/share/games/kravelon/config.ini"
check "unpacked program is stripped" [ -z "$(file "$work/root/usr/games/kravelon" | grep 'not stripped')" ]

if command -v lintian >/dev/null; then
    lintian "$deb" >"$work/lintian" 2>/dev/null
    grep -E '^[EW]: ' "$work/lintian"
    check "lintian reports no error or warning" [ -z "$(grep -E '^[EW]: ' "$work/lintian")" ]
fi

finish
