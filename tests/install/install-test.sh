#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and starts the installed program headless from
# another directory, as a user would from a menu or a terminal: it must find the installed
# library. Then the same after moving the whole install, and without the library, when it must
# say that it cannot open tomulin.sgf.
#
#   install-test.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/malvoren share/malvoren/tomulin.sgf \
    share/applications/org.malvoren.Malvoren.desktop \
    share/metainfo/org.malvoren.Malvoren.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.malvoren.Malvoren.svg \
    share/icons/hicolor/16x16/apps/org.malvoren.Malvoren.png \
    share/icons/hicolor/256x256/apps/org.malvoren.Malvoren.png \
    share/doc/malvoren/copyright share/doc/malvoren/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for tool in malvoren-tree malvoren-shot malvoren-board malvoren-icons; do
    [ ! -e "$prefix/bin/$tool" ] || fail "the developer tool $tool is installed"
done

# Runs the installed program for two seconds in an empty directory; it must still be running
# then (timeout's status 124). What it says on standard error is kept in $work/err.
run() {
    mkdir -p "$work/home"
    status=0
    (cd "$work/home" && QT_QPA_PLATFORM=offscreen timeout 2 "$1/bin/malvoren" 2>"$work/err") ||
        status=$?
    [ "$status" -eq 124 ] || { cat "$work/err" >&2; fail "the program ended with status $status"; }
}

run "$prefix"
! grep -q "Cannot open file" "$work/err" || fail "the installed program did not find its library"

mv "$prefix" "$work/moved"
run "$work/moved"
! grep -q "Cannot open file" "$work/err" || fail "a moved install did not find its library"

rm "$work/moved/share/malvoren/tomulin.sgf"
run "$work/moved"
grep -q "Cannot open file tomulin.sgf." "$work/err" || fail "no library, and nothing said"
echo "install test: ok"
