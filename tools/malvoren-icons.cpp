// SPDX-License-Identifier: GPL-3.0-or-later
// malvoren-icons: writes the program icon as PNG files for the icon theme.
//
//   malvoren-icons OUTDIR NAME
//
// writes OUTDIR/<n>x<n>/apps/NAME.png for each size the icon is drawn at. The build runs it to
// install the icons; it is not installed itself.

#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: malvoren-icons OUTDIR NAME\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int size : malvoren::kProgramIconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) ||
            !malvoren::programIconImage(size).save(dir + QLatin1Char('/') + name + ".png")) {
            std::cerr << "malvoren-icons: cannot write into " << dir.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
