// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace malvoren {

// Builds the installed library's path and chooses which library file to read; libraryFile checks
// the disk anew on each call, so its answer follows the current working directory.
QString installedLibraryFile(const QString& applicationDir) {
    // MALVOREN_DATA_FROM_BIN is the install's data directory relative to its bin directory.
    return QDir::cleanPath(QDir(applicationDir)
                               .filePath(QStringLiteral(MALVOREN_DATA_FROM_BIN "/") +
                                         QString::fromLatin1(kLibraryFileName)));
}

std::string libraryFile(const QString& applicationDir) {
    if (QFileInfo(QString::fromLatin1(kLibraryFileName)).isFile()) return kLibraryFileName;
    const QString installed = installedLibraryFile(applicationDir);
    // encodeName gives the path in the file system's own encoding, which a narrow-string open
    // needs when a directory name holds non-ASCII letters.
    if (QFileInfo(installed).isFile()) return QFile::encodeName(installed).toStdString();
    return kLibraryFileName;
}

} // namespace malvoren
