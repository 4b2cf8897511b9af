#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and starts it on the shipped joseki library.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default
cmake --build --preset default
if [[ -z "${QT_QPA_PLATFORM:-}" && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display to open the window on (DISPLAY is not set); to run it without one: QT_QPA_PLATFORM=offscreen ./run.sh" >&2
    exit 1
fi
# The program reads tomulin.sgf from the working directory.
cd data
exec ../build/default/src/form_main/malvoren
