// SPDX-License-Identifier: GPL-3.0-or-later
// startup-bare: the bare Qt program the start-up benchmark compares Malvoren with: one empty
// widget of the browser window's size, ended at its first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget widget;
    widget.resize(740, 541);
    malvoren::bench::exitAfterFirstPaint(&widget);
    widget.show();
    return app.exec();
}
