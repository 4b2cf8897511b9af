// SPDX-License-Identifier: GPL-3.0-or-later
// startup-bare-text: the bare Qt program with one line of Chinese text in its widget, to tell
// the cost of the font database and of CJK text from the cost of Malvoren's own start.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("欢迎使用定式库。棋盘上的绿色字母是下一步。"));
    label.resize(740, 541);
    malvoren::bench::exitAfterFirstPaint(&label);
    label.show();
    return app.exec();
}
