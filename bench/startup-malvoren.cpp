// SPDX-License-Identifier: GPL-3.0-or-later
// startup-malvoren: the program's own start (application, browser window with the library from
// the working directory, About box), ended at the first paint of the board.
#include "BoardImage.h"
#include "BrowserWindow.h"
#include "FirstPaint.h"
#include "Program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    malvoren::setUpApplication(app);
    const malvoren::ProgramWindows windows = malvoren::createWindows();
    malvoren::bench::exitAfterFirstPaint(windows.Form1->Image1);
    return app.exec();
}
