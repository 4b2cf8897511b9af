// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of seeded random events on the real windows, with what must always hold checked
// after each one.
#include "AboutBox.h"
#include "BoardImage.h"
#include "Invariants.h"
#include "PointList.h"
#include "Program.h"
#include "StudyWindow.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace malvoren::test {
namespace {

// The position the browser must show at `node`: its line replayed from the root by a browsing
// model of its own, branch by branch, or null when the line cannot be replayed.
std::unique_ptr<Position> replay(const TSgfParser& tree, const ChessNode* node) {
    // Collected from the node upwards and then reversed. The root is left out, because a new model
    // already stands on it.
    std::vector<const ChessNode*> line;
    for (const ChessNode* at = node; at && at != tree.Root; at = tree.moveParentOf(at))
        line.push_back(at);
    std::reverse(line.begin(), line.end());
    BrowsingModel model(tree);
    for (const ChessNode* at : line) {
        const std::vector<Branch>& branches = model.branches();
        const auto branch = std::find_if(branches.begin(), branches.end(),
                                         [at](const Branch& b) { return b.node == at; });
        if (branch == branches.end()) return nullptr;
        // Being accepted is not enough: the model must also have arrived at this very node, or the
        // rest of the line would be replayed from somewhere else.
        if (!model.playBranch(int(branch - branches.begin())).accepted() || model.node() != at)
            return nullptr;
    }
    return std::make_unique<Position>(model.position());
}

// The events a user can make. Checks run after each; `strict` adds the replay of the line.
class Monkey {
  public:
    // `about` may be null, and the events for that box then do nothing. The windows are held by
    // reference and pointer, so they must outlive the monkey.
    Monkey(TForm1& form, TAboutBox* about, uint32_t seed, bool strict)
        : form_(form), about_(about), random_(seed), strict_(strict) {}

    void run(int events) {
        // An ASSERT in checkBrowser leaves only that function. Asking for failures here ends the
        // run at the first bad event, so the reported number is the event that broke something.
        for (int i = 0; i < events && !::testing::Test::HasFailure(); ++i) {
            step_ = i;
            browserEvent();
            checkBrowser();
        }
    }

  private:
    // A number from 0 to n - 1. `n` must be above zero, since it is the divisor.
    int pick(int n) { return int(random_() % uint32_t(n)); }
    // Both coordinates run from -20 to 539, so some clicks fall left of or above the image and
    // others beyond the last line.
    QPoint anywhere() { return QPoint(pick(560) - 20, pick(560) - 20); }

    void browserEvent() {
        // Twelve equal chances. Three of them (9 to 11) reach the default, which opens the study
        // window one time in three, so about one event in twelve does.
        switch (pick(12)) {
        case 0:
        case 1:
        case 2: { // a lettered point, to get deep into the library
            std::vector<BoardPoint> points;
            for (const Branch& branch : form_.model().branches()) {
                if (onBoard(branch.point.row, branch.point.col)) points.push_back(branch.point);
            }
            // Also keeps pick from being called with zero, when the node has no branch or only
            // branches without a point on the board.
            if (points.empty()) break;
            const BoardPoint point = points[size_t(pick(int(points.size())))];
            // Column gives x and row gives y. The click lands up to 10 pixels off the crossing,
            // less than half the pitch of 25, so it still belongs to that point: column 4 is hit
            // from 90 to 110.
            QTest::mouseClick(
                form_.Image1, Qt::LeftButton, {},
                QPoint(25 * point.col + pick(21) - 10, 25 * point.row + pick(21) - 10));
            break;
        }
        case 3:
            QTest::mouseClick(form_.Image1, Qt::LeftButton, {}, anywhere());
            break;
        case 4:
            QTest::mouseClick(form_.Image1, pick(2) ? Qt::RightButton : Qt::MiddleButton, {},
                              anywhere());
            break;
        case 5:
            if (form_.Button1->isVisible()) QTest::mouseClick(form_.Button1, Qt::LeftButton);
            break;
        case 6:
            // Three times in four the numbers are toggled and only once is the board reset, or the
            // run would seldom get far from the root.
            QTest::mouseClick(pick(4) ? static_cast<QWidget*>(form_.CheckBox_Index) : form_.BitBtn1,
                              Qt::LeftButton);
            break;
        case 7: {
            static const char* const keys[] = {
                "key:Left", "key:Backspace", "key:Home",  "key:Space",  "key:A",     "key:B",
                "key:N",    "key:shift+C",   "wheel:120", "wheel:-120", "wheel:-60", "wheel:60"};
            // The 12 is the length of `keys` and must change with it. The wheel steps of 60 are
            // half of the usual 120, as a fine wheel sends them.
            keyOrWheel(form_.Panel_Qipan, form_.Image1, keys[pick(12)]);
            break;
        }
        case 8:
            // Even chances of clicking the button and of hiding the box. The click is not wrapped
            // in whileModal, so it must return while the box is still open.
            if (about_ && pick(2)) {
                QTest::mouseClick(form_.BitBtn3, Qt::LeftButton);
            } else if (about_) {
                about_->hide();
            }
            break;
        default:
            if (pick(3) == 0) study();
            break;
        }
        // Whatever the event queued is handled before the checks look at the window.
        QApplication::processEvents();
    }

    void checkBrowser() {
        const std::string where = "event " + std::to_string(step_);
        const Position& position = form_.position();
        // An empty text means that every invariant holds; otherwise the text says which one failed
        // and is printed with the event's number.
        ASSERT_EQ(checkInvariants(form_.model(), strict_), "") << where;
        if (!strict_) return;
        // The history index is 1 at the root and grows by one for each node below it, so three
        // moves down it must be 4.
        int32_t moves = 0;
        for (const ChessNode* at = form_.model().node(); at && at != form_.parser().Root;
             at = form_.parser().moveParentOf(at))
            ++moves;
        ASSERT_EQ(position.moveIndex - 1, moves) << where;
        // The replay knows only the node, not how the window got there. A stone or ko point left
        // behind by steps back, resets or refused clicks shows up as a difference.
        const auto expected = replay(form_.parser(), form_.model().node());
        ASSERT_NE(expected, nullptr) << where;
        EXPECT_EQ(stonesText(position), stonesText(*expected)) << where;
        EXPECT_EQ(position.sideToMove, expected->sideToMove) << where;
        EXPECT_EQ(position.moveCounter, expected->moveCounter) << where;
        EXPECT_EQ(position.koPoint, expected->koPoint) << where;
        EXPECT_TRUE(boardShowsState(form_)) << where;
    }

    // The study window: random play and steps, then closed; the browser must be as it was.
    void study() {
        // The expected position is a copy on which saveSnapshot has run, not the plain one: the
        // browser's must equal that result once the study window is closed.
        auto before = std::make_unique<Position>(form_.position());
        before->saveSnapshot();
        const ChessNode* node = form_.model().node();
        const QString status = form_.statusText();
        whileModal([this] { QTest::mouseClick(form_.BitBtn2, Qt::LeftButton); },
                   [this](QWidget* modal) {
                       auto* study = qobject_cast<TForm2*>(modal);
                       // Any other modal window is left alone here, and whileModal closes it.
                       if (!study) return;
                       const int events = 5 + pick(30);
                       for (int i = 0; i < events; ++i) {
                           studyEvent(*study);
                           const StudyPosition& state = study->study();
                           // The study may step back from its last move but not past it, and its
                           // history stays within 400.
                           EXPECT_GE(state.position.moveIndex, 1);
                           EXPECT_LE(state.position.moveIndex, state.lastIndex);
                           EXPECT_LE(state.lastIndex, 400);
                       }
                       // Closing the window lets the click that opened it return, and with it
                       // whileModal.
                       study->close();
                   });
        EXPECT_TRUE(form_.position() == *before) << "event " << step_;
        EXPECT_EQ(form_.model().node(), node);
        EXPECT_EQ(form_.statusText(), status);
    }

    void studyEvent(TForm2& study) {
        // Left clicks and the keys or wheel get two chances in six each, right clicks and the
        // buttons one each.
        switch (pick(6)) {
        case 0:
        case 1:
            QTest::mouseClick(study.Image1, Qt::LeftButton, {}, anywhere());
            break;
        case 2:
            QTest::mouseClick(study.Image1, Qt::RightButton, {}, anywhere());
            break;
        case 3: {
            QAbstractButton* buttons[] = {study.Button1, study.Button2, study.Button3,
                                          study.CheckBox_Index};
            QTest::mouseClick(buttons[pick(4)], Qt::LeftButton);
            break;
        }
        default: {
            static const char* const keys[] = {"key:Left", "key:Right", "key:Home", "wheel:120",
                                               "wheel:-120"};
            keyOrWheel(study.Panel1, study.Image1, keys[pick(5)]);
            break;
        }
        }
    }

    TForm1& form_;
    TAboutBox* about_;
    std::mt19937 random_;
    bool strict_;
    int step_ = 0;
};

// Read in binary, so line ends and encodings stay as they are. A file that cannot be read gives an
// empty text.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Monkey, ShippedLibrary) {
    const std::string library = readFile(MALVOREN_SHIPPED_LIBRARY);
    ASSERT_FALSE(library.empty());
    // The directory comes before the windows, which look for the library in the working directory
    // as they are made. It also outlasts them.
    LibraryDir dir(library.c_str());
    const ProgramWindows windows = createWindows();
    Monkey(*windows.Form1, windows.AboutBox.get(), 20261216, true).run(3000);
}

// Libraries the reader makes odd trees of: only what must hold whatever the tree.
TEST(Monkey, OddLibraries) {
    // Moves without a point, setup stones between moves, and a pass written as tt. Such trees need
    // not replay move by move, so the run is not strict.
    std::vector<std::string> libraries = {
        "(;GM[1](;B[pd];W;AB[dd];B[qq])(;B[dp];W[dq]))",
        "(;GM[1];B;AB[dd];W[pd])",
        "(;GM[1]C[root];B[pp]AB[ba][ab][bc]AW[ca][bb][db][cc];W[qd];B[cb](;W[bb])(;W[tt];B[bb]))",
    };
    const std::filesystem::path realworld = MALVOREN_REALWORLD_DIR;
    for (const char* name :
         {"pachi_joseki_44.sgf", "gnugo_hoshi_keima.sgf", "sabaki_complex.sgf"}) {
        // These files are optional: one that is absent is passed over and the libraries above
        // still run.
        if (std::filesystem::exists(realworld / name))
            libraries.push_back(readFile(realworld / name));
    }
    // Each library gets a seed of its own, counted up from 1, so a failure comes back with the
    // same events.
    uint32_t seed = 1;
    for (const std::string& library : libraries) {
        LibraryDir dir(library.c_str());
        TForm1 form;
        form.show();
        Monkey(form, nullptr, seed++, false).run(600);
    }
}

} // namespace
} // namespace malvoren::test
