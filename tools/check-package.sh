#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack and checks it and its desktop files with the tools made
# for them: desktop-file-validate, appstreamcli and lintian. Exits non-zero on any error.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/install-deps.sh tools/packaging-packages.txt
# A build of its own, with Debian's hardening flags and the program in /usr/games as Debian keeps
# games, and without the tests and benchmarks, which the package does not hold.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_BINDIR=games -DMALVOREN_BUILD_TESTS=OFF -DMALVOREN_BUILD_BENCHMARKS=OFF
cmake --build build/package
rm -f build/package/malvoren_*.deb
(cd build/package && cpack -G DEB)
deb=$(ls build/package/malvoren_*.deb)
echo "== $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
echo "== desktop-file-validate"
desktop-file-validate data/desktop/org.malvoren.Malvoren.desktop
echo "== appstreamcli validate"
appstreamcli validate --no-net data/desktop/org.malvoren.Malvoren.metainfo.xml
echo "== lintian"
lintian --fail-on error,warning --info "$deb"
