// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardPicture.h"
#include "FormParts.h"
#include "LibraryLocation.h"
#include "Position.h"
#include "SgfParser.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QWheelEvent;
class QFrame;
class QPainter;
class QPushButton;
class QTextEdit;

namespace malvoren {

class BoardImage;
class PanelStatusBar;
class TAboutBox;

// The joseki browser, the program's main window. It owns the loaded library and one position
// with its history, shows the node on show with its branch letters and comment, and turns
// clicks into walks through the library: a left click on a lettered point plays that branch, a
// right click steps back, "脱先" passes where the library offers it, "复原" returns to the root.
//
// The browsing state is (parser.Current, moveIndex) with the position; moveIndex - 1 is the
// number of moves and passes between the root and parser.Current. Every handler keeps the
// three in step or changes none of them.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // Creates the window and runs FormCreate: the library is read (from the working directory,
    // else the installed copy) and a file that cannot be read is reported in an error box
    // before the window is shown.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, by their names in the layout.
    QFrame* Panel_Qipan = nullptr;
    BoardImage* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "复原"
    QPushButton* BitBtn2 = nullptr; // "研究"
    QPushButton* BitBtn3 = nullptr; // "关于"
    QPushButton* Button1 = nullptr; // "脱先"
    QCheckBox* CheckBox_Index = nullptr;
    QTextEdit* RichTextBox1 = nullptr;
    PanelStatusBar* StatusBar_Main = nullptr;

    // The About box "关于" shows; set by the program start once the box exists.
    TAboutBox* AboutBox = nullptr;

    // What the window shows, for the study window and for tests.
    const TSgfParser& parser() const { return *parser_; }
    const std::vector<std::string>& childMoves() const { return childMoves_; }
    const Position& position() const { return *position_; }
    QString statusText() const;

    // What hovering over branch k's letter shows: the letter, the first sentence of the
    // branch's comment and how many lines lie below it.
    QString branchPreview(int k) const;

    // The handlers, named after their control and event.
    void FormCreate();
    void Image1MouseUp(Qt::MouseButton button, int x, int y);
    void CheckBox_IndexClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void Button1Click();
    void StatusBar_MainDrawPanel(QPainter* painter, int panel, const QRect& rect);

  protected:
    // Keys on the board panel, the wheel and the letters' previews on the board.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool boardKey(const QKeyEvent& event);
    void boardWheel(const QWheelEvent& event);
    void playBranch(int k);
    void playPoint(const BoardPoint& point);
    void loadLibrary();
    void resetBoard();
    void loadNodeInfo();
    void playAt(int x, int y);
    void stepBack();
    void drawBoard();
    void repaintStatusBar();
    const BoardPictures& pictures();

    std::unique_ptr<TSgfParser> parser_;
    std::vector<std::string> childMoves_;
    std::unique_ptr<Position> position_; // on the heap: it carries its 400-slot history
    std::unique_ptr<BoardPictures> pictures_;
    std::vector<int32_t> lineCounts_; // by node Order: the lines below each node
    WheelNotches wheel_;
};

} // namespace malvoren
