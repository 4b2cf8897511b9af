// SPDX-License-Identifier: GPL-3.0-or-later
// Malvoren: a browser for a library of joseki.

#include "Program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    malvoren::setUpApplication(app);
    const malvoren::ProgramWindows windows = malvoren::createWindows();
    return app.exec();
}
