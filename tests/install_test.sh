#!/usr/bin/env bash
# The installed game: `cmake --install` into a DESTDIR puts every file where
# the desktop looks for it, the desktop entry and metainfo validate, and the
# installed program, started from an empty directory with a private HOME,
# reads its data from the install tree and keeps the player's files under the
# XDG base directories, private to the player, leaving the directory it
# started in untouched.
#
# Each case_<name> below is a test of its own (install_test.<name>) with its
# own install tree, run side by side; `install_test.sh NAME...` runs some.
set -u

BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

. "$SOURCE_DIR/tests/support/e2e.sh"
make_work_dir

root=$work/root
usr=$root/usr
install_game() { DESTDIR=$root cmake --install "$BUILD_DIR" --prefix /usr >"$work/install.log" 2>&1; }

# --- the files of the install, where the desktop looks for them ----------------
case_files() {
    install_game
    check "cmake --install succeeds" [ $? = 0 ]
    for f in bin/kravelon share/games/kravelon/data.pak share/games/kravelon/config.ini \
             share/applications/org.kravelon.Kravelon.desktop \
             share/metainfo/org.kravelon.Kravelon.metainfo.xml \
             share/man/man6/kravelon.6.gz share/doc/kravelon/copyright; do
        check "installed $f" [ -s "$usr/$f" ]
    done
    for n in 16 22 24 32 48 64 128 256 512; do
        icon=$usr/share/icons/hicolor/${n}x$n/apps/kravelon.png
        check "icon ${n}x$n is a $n x $n PNG" [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${n}x$n" ]
    done
    check "the desktop entry's icon is installed" \
        grep -qx 'Icon=kravelon' "$usr/share/applications/org.kravelon.Kravelon.desktop"
    check "the desktop entry starts the installed program" \
        grep -qx 'Exec=kravelon' "$usr/share/applications/org.kravelon.Kravelon.desktop"
    check "nothing installed outside the prefix" [ "$(ls "$root")" = usr ]

    check "desktop-file-validate passes" \
        desktop-file-validate "$usr/share/applications/org.kravelon.Kravelon.desktop"
    check "appstreamcli validate passes" \
        appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.kravelon.Kravelon.metainfo.xml"
    if command -v groff >/dev/null; then
        zcat "$usr/share/man/man6/kravelon.6.gz" | groff -man -ww -z 2>"$work/man.err"
        check "manual page renders without warnings" [ ! -s "$work/man.err" ]
    fi
}

# Starts the installed program in dir with the given environment, waits for
# its menu, quits from it and leaves rc in $work/rc.
run_installed() {
    local dir=$1; shift
    (cd "$dir" && exec env "$@" timeout -k 5 60 "$usr/bin/kravelon" >"$work/out" 2>"$work/err") &
    local pid=$!
    if await_window; then
        skip_logo "$work/out"
        xdotool mousemove 0 0 key Up key Return key Down key Return  # Quit, and Yes to its question
    else
        kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid"; echo $? >"$work/rc"
}

mode() { stat -c %a "$1" 2>/dev/null; }

# A fresh install and an empty home and starting folder for a case: sets home
# and start; false when the install fails.
fresh_install() {
    home=$work/home start=$work/start
    mkdir -p "$home" "$start"
    install_game || { check "cmake --install succeeds" false; return 1; }
}

# --- first start with XDG variables unset: the defaults under HOME -------------
case_first_start() {
    fresh_install || return
    run_installed "$start" -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home"
    check "installed game exits 0" [ "$(cat "$work/rc")" = 0 ]
    check "installed game draws with OpenGL" grep -q "OpenGL version" "$work/out"
    config=$home/.config/kravelon/config.ini
    data=$home/.local/share/kravelon
    check "config.ini copied from the default" cmp -s "$config" "$usr/share/games/kravelon/config.ini"
    check "config.ini is the player's only (mode $(mode "$config"))" [ "$(mode "$config")" = 600 ]
    check "settings folder is private" [ "$(mode "$home/.config/kravelon")" = 700 ]
    check "data folder is private" [ "$(mode "$data")" = 700 ]
    check "save folder made in the data folder" [ -d "$data/save" ]
    check "score.zev written in the data folder" [ -s "$data/score.zev" ]
    check "progress.dat written in the data folder" [ -s "$data/progress.dat" ]
    check "nothing written where the game started" [ -z "$(ls -A "$start")" ]
    check "nothing written beside the installed data" \
        [ "$(ls "$usr/share/games/kravelon" | tr '\n' ' ')" = "config.ini data.pak " ]

}

# --- XDG variables set: the player's own settings there are read, not replaced --
case_xdg() {
    fresh_install || return
    xconfig=$work/xdg/config xdata=$work/xdg/data
    mkdir -p "$xconfig/kravelon"
    printf 'Lang=en\nWidth=800\nHeight=600\nLevel=0\nMusic=0\nSound=0\nReflect=0\nSendScore=0\n' \
        >"$xconfig/kravelon/config.ini"
    cp "$xconfig/kravelon/config.ini" "$work/mine.ini"
    (cd "$start" && exec env HOME="$home" XDG_CONFIG_HOME="$xconfig" XDG_DATA_HOME="$xdata" \
        timeout -k 5 60 "$usr/bin/kravelon" >"$work/out" 2>"$work/err") &
    pid=$!
    size=
    if await_window; then
        size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
        skip_logo "$work/out"
        xdotool mousemove 0 0 key Up key Return key Down key Return  # Quit, and Yes to its question
    fi
    wait "$pid"; rc=$?
    check "XDG run exits 0" [ "$rc" = 0 ]
    check "the player's settings are read (window $size)" [ "$size" = 800x600 ]
    check "the player's config.ini is kept" cmp -s "$xconfig/kravelon/config.ini" "$work/mine.ini"
    check "files under XDG_DATA_HOME" [ -s "$xdata/kravelon/score.zev" ]
    check "a start with XDG variables writes nothing where it started" [ -z "$(ls -A "$start")" ]
}

# --- a supervisor screenshot in play goes to the data folder too -----------------
case_screenshot() {
    fresh_install || return
    data=$home/.local/share/kravelon
    (cd "$start" && exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" \
        timeout -k 5 60 "$usr/bin/kravelon" TILTB4LL >"$work/out" 2>"$work/err") &
    pid=$!
    if await_window; then
        skip_logo "$work/out"
        xdotool mousemove 0 0 key Return key Return  # Game, Play
        await_screen "level start"
        xdotool key space                            # the level's start card
        await_screen play
        xdotool key F10
        wait_until 15 test -s "$data/ScreenShot00.bmp"
    fi
    kill -KILL $(pgrep -P "$pid") "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check "a screenshot is written in the data folder" [ -s "$data/ScreenShot00.bmp" ]
    [ -s "$data/ScreenShot00.bmp" ] || find "$work" -name 'ScreenShot*' | sed 's/^/  found: /' 
    check "a game played writes nothing where it started" [ -z "$(ls -A "$start")" ]
}

# --- a portable copy in the starting directory wins over the install -------------
case_portable() {
    fresh_install || return
    portable=$work/portable
    mkdir -p "$portable"
    cp "$usr/share/games/kravelon/data.pak" "$usr/share/games/kravelon/config.ini" "$portable/"
    run_installed "$portable" HOME="$work/home2"
    check "portable copy run exits 0" [ "$(cat "$work/rc")" = 0 ]
    check "portable copy keeps its files beside it" \
        [ -s "$portable/score.zev" ] && [ -s "$portable/progress.dat" ] && [ -d "$portable/save" ]
    check "portable copy makes no XDG folders" \
        [ ! -e "$work/home2/.config/kravelon" ] && [ ! -e "$work/home2/.local/share/kravelon" ]

}

run_cases "$@"
finish
