// malvoren-shot: starts the program as it starts for a user, plays a script of clicks on the
// browser window and saves the window as a PNG.
//
//   malvoren-shot OUT.png [STEP...]
//
// The library is read from the working directory, as the program reads it. Each STEP is one
// click, sent as real mouse events:
//   pd        left click on that point (SGF letters: column, then row, from the top left)
//   A .. Z    left click on the point that carries that branch letter
//   right     right click on the board
//   pass      "脱先"     reset   "复原"     numbers   "显示步数"
// Without a display the offscreen platform is used.

#include "BoardPicture.h"
#include "BrowserWindow.h"
#include "PointList.h"
#include "Program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <iostream>
#include <string>

namespace {

using namespace malvoren;

QPoint pixelOf(int x, int y) {
    return QPoint(kLinePitch * (x + 1), kLinePitch * (y + 1));
}

void clickButton(QAbstractButton* button) {
    if (button->isVisible() && button->isEnabled())
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Plays one step; false for a step that is not understood.
bool play(TForm1& form, const std::string& step) {
    QWidget* board = form.findChild<QWidget*>(QStringLiteral("Image1"));
    if (step == "right") {
        QTest::mouseClick(board, Qt::RightButton, {}, pixelOf(9, 9));
    } else if (step == "pass") {
        clickButton(form.Button1);
    } else if (step == "reset") {
        clickButton(form.BitBtn1);
    } else if (step == "numbers") {
        clickButton(form.CheckBox_Index);
    } else if (step.size() == 1 && step[0] >= 'A' && step[0] <= 'Z') {
        const size_t k = size_t(step[0] - 'A');
        int32_t x = 0;
        int32_t y = 0;
        if (k >= form.childMoves().size() || !parsePointItem(form.childMoves()[k], x, y) ||
            x >= kBoardSize || y >= kBoardSize) {
            std::cerr << "malvoren-shot: no branch letter " << step << " here\n";
            return true;
        }
        QTest::mouseClick(board, Qt::LeftButton, {}, pixelOf(x, y));
    } else if (step.size() == 2 && step[0] >= 'a' && step[0] <= 's' && step[1] >= 'a' &&
               step[1] <= 's') {
        QTest::mouseClick(board, Qt::LeftButton, {}, pixelOf(step[0] - 'a', step[1] - 'a'));
    } else {
        return false;
    }
    QApplication::processEvents();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: malvoren-shot OUT.png [STEP...]\n"
                     "  STEP: pd (a point) | A..Z (a branch letter) | right | pass | reset | "
                     "numbers\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    setUpApplication(app);
    const ProgramWindows windows = createWindows();
    TForm1& form = *windows.Form1;
    if (!QTest::qWaitForWindowExposed(&form)) std::cerr << "malvoren-shot: window not exposed\n";

    for (int i = 2; i < argc; ++i) {
        if (!play(form, argv[i])) {
            std::cerr << "malvoren-shot: unknown step " << argv[i] << "\n";
            return 2;
        }
    }
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::cerr << "malvoren-shot: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
