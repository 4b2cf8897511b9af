#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the shipped joseki library.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default
cmake --build --preset default
# The program reads tomulin.sgf from the working directory.
cd data
exec ../build/default/tools/malvoren-tree stats tomulin.sgf
