// SPDX-License-Identifier: GPL-3.0-or-later
// Malvoren: a browser for a library of joseki.

#include "BrowserWindow.h"
#include "Program.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace {

// With MALVOREN_READY set, says "ready" on standard error once the browser window is first painted.
class ReadyLine : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] { std::fputs("ready\n", stderr); });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    malvoren::setUpApplication(app);
    const malvoren::ProgramWindows windows = malvoren::createWindows();
    ReadyLine ready;
    if (qEnvironmentVariableIsSet("MALVOREN_READY")) windows.Form1->installEventFilter(&ready);
    return app.exec();
}
