// SPDX-License-Identifier: GPL-3.0-or-later
// startup-malvoren: the program's own start (application, browser window with the library from
// the working directory, or the file given, About box), ended at the first paint of the board.
#include "BoardImage.h"
#include "BrowserWindow.h"
#include "FirstPaint.h"
#include "Program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    malvoren::setUpApplication(app);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const malvoren::ProgramWindows windows = malvoren::createWindows(file);
    malvoren::bench::exitAfterFirstPaint(windows.Form1->Image1);
    return app.exec();
}
