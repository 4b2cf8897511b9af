#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the shipped library, data/tomulin.sgf (GB2312 text, CR LF line ends), from its source,
# data/tomulin.utf8.sgf (UTF-8, LF line ends), which is the file to edit.
set -e
cd "$(dirname "$0")/.."
iconv -f UTF-8 -t GB2312 data/tomulin.utf8.sgf | sed 's/$/\r/' > data/tomulin.sgf.new
mv data/tomulin.sgf.new data/tomulin.sgf
