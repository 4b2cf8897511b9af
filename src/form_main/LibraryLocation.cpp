// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace malvoren {

std::string libraryFile(const QString& applicationDir) {
    const QString name = QString::fromLatin1(kLibraryFileName);
    if (QFileInfo(name).isFile()) return kLibraryFileName;
    // MALVOREN_DATA_FROM_BIN is the install's data directory relative to its bin directory.
    const QString installed = QDir::cleanPath(
        QDir(applicationDir).filePath(QStringLiteral(MALVOREN_DATA_FROM_BIN "/") + name));
    if (QFileInfo(installed).isFile()) return QFile::encodeName(installed).toStdString();
    return kLibraryFileName;
}

} // namespace malvoren
