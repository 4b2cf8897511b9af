// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

namespace malvoren {

// The name of the library file.
inline constexpr const char* kLibraryFileName = "tomulin.sgf";

// The library file to read: tomulin.sgf in the working directory when there is one, so that a
// user's own library wins; else the installed copy, share/malvoren/tomulin.sgf beside the bin
// directory that holds the executable (`applicationDir`), so that a moved install finds its
// own; else the bare name, which then fails to open and is reported by that name.
std::string libraryFile(const QString& applicationDir);

// Where the installed copy of the library lies for a program in `applicationDir`.
QString installedLibraryFile(const QString& applicationDir);

} // namespace malvoren
