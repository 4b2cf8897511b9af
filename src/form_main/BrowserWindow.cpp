// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserWindow.h"

#include "AboutBox.h"
#include "Artwork.h"
#include "BoardImage.h"
#include "CodePage.h"
#include "FormParts.h"
#include "PanelStatusBar.h"
#include "PointList.h"
#include "StudyWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace malvoren {
namespace {

constexpr int kClientWidth = 740;
constexpr int kClientHeight = 541;

// The comment box's text: a Chinese Song (Ming) face, 12 pixels high, or the desktop's CJK face
// where none is installed.
QFont commentFont() {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Source Han Serif SC"), QStringLiteral("AR PL SungtiL GB"),
                      font.family()});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(12);
    // Unhinted glyphs take their advances from the font's tables instead of rendering each one
    // first: the long comments lay out in two thirds of the time.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPushButton* pictureButton(QWidget* parent, const QString& text, ButtonPicture picture,
                           QRect geometry) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    button->setIcon(QIcon(buttonPixmap(picture, parent->devicePixelRatioF())));
    const int size = buttonPictureSize(picture);
    button->setIconSize(QSize(size, size));
    return button;
}

// The index of the first item equal to `item`, or -1.
int indexOf(const std::vector<std::string>& items, std::string_view item) {
    const auto at = std::find(items.begin(), items.end(), item);
    return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

const std::string kPassItem = pointItem(PassCoord, PassCoord);

const QString kPassTip = QStringLiteral("脱先（空格键）");

// The first sentence of a comment, its end mark included; the whole comment when it has none.
QString firstSentence(const QString& comment) {
    static const QString ends = QStringLiteral("。！？!?");
    for (qsizetype i = 0; i < comment.size(); ++i) {
        if (ends.contains(comment[i])) return comment.left(i + 1).trimmed();
    }
    return comment.trimmed();
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      position_(std::make_unique<Position>()) {
    setObjectName(QStringLiteral("Form1"));
    setUpFormWindow(this, QStringLiteral("Malvoren"), QSize(kClientWidth, kClientHeight));
    Image1 = addBoardPanel(this, &Panel_Qipan);
    Panel_Qipan->setObjectName(QStringLiteral("Panel_Qipan"));

    BitBtn1 =
        pictureButton(this, QStringLiteral("复原"), ButtonPicture::Reset, QRect(520, 8, 65, 25));
    BitBtn2 =
        pictureButton(this, QStringLiteral("研究"), ButtonPicture::Study, QRect(584, 8, 65, 25));
    BitBtn3 =
        pictureButton(this, QStringLiteral("关于"), ButtonPicture::About, QRect(648, 8, 65, 25));
    Button1 = new QPushButton(QStringLiteral("脱先"), this);
    Button1->setGeometry(640, 43, 75, 25);
    Button1->hide();

    CheckBox_Index = new QCheckBox(QStringLiteral("显示步数"), this);
    CheckBox_Index->setGeometry(528, 48, 89, 17);
    CheckBox_Index->setChecked(true);

    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setGeometry(515, 80, 224, 434);
    RichTextBox1->setAcceptRichText(false);
    RichTextBox1->setFont(commentFont());

    StatusBar_Main = addStatusBar(this, kClientWidth);

    const struct {
        QWidget* control;
        const char* name;
    } names[] = {{BitBtn1, "BitBtn1"},
                 {BitBtn2, "BitBtn2"},
                 {BitBtn3, "BitBtn3"},
                 {Button1, "Button1"},
                 {CheckBox_Index, "CheckBox_Index"},
                 {RichTextBox1, "RichTextBox1"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QString::fromLatin1(name));

    setFocusOrder({Panel_Qipan, CheckBox_Index, BitBtn1, RichTextBox1, BitBtn2, BitBtn3, Button1});

    BitBtn1->setToolTip(QStringLiteral("回到开始（Home 键）"));
    Button1->setToolTip(kPassTip);
    CheckBox_Index->setToolTip(QStringLiteral("显示或隐藏手数（N 键）"));
    Panel_Qipan->installEventFilter(this);
    Image1->installEventFilter(this);

    connect(Image1, &BoardImage::mouseReleased, this, &TForm1::Image1MouseUp);
    connect(CheckBox_Index, &QCheckBox::clicked, this, &TForm1::CheckBox_IndexClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(StatusBar_Main, &PanelStatusBar::drawPanel, this, &TForm1::StatusBar_MainDrawPanel);

    FormCreate();
}

TForm1::~TForm1() = default;

QString TForm1::statusText() const {
    return StatusBar_Main->panelText(kStatusTextPanel);
}

void TForm1::FormCreate() {
    try {
        loadLibrary();
    } catch (const FileOpenError& error) {
        // Start-up ends here: the board stays blank and the comment box empty, and the window
        // opens all the same with nothing to browse.
        const QString message = QString::fromLocal8Bit(error.what());
        qWarning("%s", qPrintable(message));
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), message);
        return;
    }
    drawBoard();
}

void TForm1::loadLibrary() {
    parser_ = std::make_unique<TSgfParser>();
    parser_->Parse(libraryFile(QCoreApplication::applicationDirPath()));
    lineCounts_ = lineCounts(*parser_);
    childMoves_.clear();
    resetBoard();
}

void TForm1::resetBoard() {
    position_->resetBoard();
    parser_->Current = parser_->Root;
    loadNodeInfo();
    drawBoard();
    repaintStatusBar();
}

void TForm1::loadNodeInfo() {
    const ChessNode* node = parser_ ? parser_->Current : nullptr;
    if (!node) return;

    const std::u16string comment =
        node->Depth == 0 ? cp936ToUtf16(parser_->Info.RootComment) : node->Comment();
    RichTextBox1->setPlainText(QString::fromStdU16String(comment));

    setchilds(childMoves_, node->Children());
    const int pass = indexOf(childMoves_, kPassItem);
    Button1->setVisible(pass >= 0);
    Button1->setToolTip(pass >= 0 ? kPassTip + QLatin1Char('\n') + branchPreview(pass) : kPassTip);

    // Setup stones go over whatever stands on their points, black first, so that a point in
    // both lists ends white. setSetupStone drops points off the board.
    for (const SetupStone& stone : setupStones(*node))
        position_->setSetupStone(stone.y + 1, stone.x + 1, stone.white ? kWhite : kBlack);
}

void TForm1::Image1MouseUp(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) {
        position_->saveSnapshot();
        playAt(x, y);
    } else if (button == Qt::RightButton) {
        stepBack();
    }
}

void TForm1::playAt(int x, int y) {
    if (const std::optional<BoardPoint> point = pointFromPixel(x, y)) playPoint(*point);
}

void TForm1::playPoint(const BoardPoint& point) {
    if (!parser_ || position_->historyFull()) return;
    const int k = indexOf(childMoves_, pointItem(point.col - 1, point.row - 1));
    if (k < 0 || position_->stones[point.row][point.col] != kEmpty) return;
    // A child the library lists but holds no node for is ignored like any unlettered point, so
    // that the board never shows a move the tree has not made.
    ChessNode* child = parser_->FindChild(k + 1);
    if (!child) return;

    const Placement placement = position_->placeStone(point.row, point.col);
    if (placement.outcome != Outcome::Accepted) {
        if (placement.outcome == Outcome::Ko || placement.outcome == Outcome::Suicide) {
            StatusBar_Main->setPanelText(kStatusTextPanel,
                                         QString::fromUtf8(refusalText(placement.outcome)));
        }
        return;
    }
    StatusBar_Main->setPanelText(kStatusTextPanel, QString());
    parser_->Current = child;
    // The node's setup stones go on first; the number written next wins on the played point.
    loadNodeInfo();
    position_->finishMove(placement);
    drawBoard();
    repaintStatusBar();
}

void TForm1::stepBack() {
    if (!parser_ || position_->moveIndex <= 1) return;
    // Without a node to step back to, the step is not taken: the tree and the position stay in
    // step.
    ChessNode* parent = parser_->FindMoveParent(parser_->Current);
    if (!parent || !position_->stepBack()) return;
    parser_->Current = parent;
    loadNodeInfo();
    drawBoard();
    repaintStatusBar();
}

void TForm1::Button1Click() {
    if (!parser_ || position_->historyFull()) return;
    const int k = indexOf(childMoves_, kPassItem);
    ChessNode* child = k >= 0 ? parser_->FindChild(k + 1) : nullptr;
    if (!child) return;
    position_->saveSnapshot();
    parser_->Current = child;
    Button1->hide();
    loadNodeInfo();
    drawBoard();
    position_->pass();
    repaintStatusBar();
}

QString TForm1::branchPreview(int k) const {
    if (!parser_ || k < 0 || size_t(k) >= childMoves_.size() || k > 25) return {};
    const QString letter(QChar(char16_t(u'A' + k)));
    // FindChild looks from the node on show without moving there.
    const ChessNode* child = parser_->FindChild(k + 1);
    if (!child) return letter;
    QString text =
        letter + QStringLiteral("：") + firstSentence(QString::fromStdU16String(child->Comment()));
    const size_t order = size_t(child->Order);
    const int32_t lines = order < lineCounts_.size() ? lineCounts_[order] : 0;
    if (child->ChildCount == 0) {
        text += QStringLiteral("\n此变化到此为止");
    } else {
        text += QStringLiteral("\n下有 %1 种变化").arg(lines);
    }
    return text;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel_Qipan && event->type() == QEvent::KeyPress)
        return boardKey(static_cast<const QKeyEvent&>(*event));
    if (watched == Image1 && event->type() == QEvent::Wheel) {
        boardWheel(static_cast<const QWheelEvent&>(*event));
        return true;
    }
    if (watched == Image1 && event->type() == QEvent::ToolTip) {
        const auto& help = static_cast<const QHelpEvent&>(*event);
        const std::optional<BoardPoint> point = pointFromPixel(help.pos().x(), help.pos().y());
        const int k = point ? indexOf(childMoves_, pointItem(point->col - 1, point->row - 1)) : -1;
        if (k >= 0) {
            QToolTip::showText(help.globalPos(), branchPreview(k), Image1);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The board's keys: Left or Backspace steps back, Home resets, Space passes, N switches the
// numbers, and a letter (with Shift for N) plays the branch that carries it.
bool TForm1::boardKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & ~Qt::ShiftModifier) return false;
    const int key = event.key();
    if (key == Qt::Key_Left || key == Qt::Key_Backspace) {
        stepBack();
    } else if (key == Qt::Key_Home) {
        BitBtn1Click();
    } else if (key == Qt::Key_Space) {
        if (Button1->isVisible()) Button1Click();
    } else if (key == Qt::Key_N && modifiers == Qt::NoModifier) {
        CheckBox_Index->click();
    } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        playBranch(key - Qt::Key_A);
    } else {
        return false;
    }
    return true;
}

// One step per notch: up steps back, down follows the branch lettered A.
void TForm1::boardWheel(const QWheelEvent& event) {
    for (int notches = wheel_.add(event.angleDelta().y()); notches != 0;) {
        if (notches > 0) {
            stepBack();
            --notches;
        } else {
            playBranch(0);
            ++notches;
        }
    }
}

// What clicking the letter of branch k does: its point is played, or "脱先" pressed for a pass.
void TForm1::playBranch(int k) {
    if (k < 0 || size_t(k) >= childMoves_.size()) return;
    const std::string& item = childMoves_[size_t(k)];
    if (item == kPassItem) {
        // The letter stands for the pass only when it is the pass the button follows.
        if (Button1->isVisible() && indexOf(childMoves_, kPassItem) == k) Button1Click();
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (!parsePointItem(item, x, y) || !onBoard(y + 1, x + 1)) return;
    position_->saveSnapshot();
    playPoint(BoardPoint{y + 1, x + 1});
}

void TForm1::CheckBox_IndexClick() {
    drawBoard();
}

void TForm1::BitBtn1Click() {
    if (!parser_) return;
    resetBoard();
}

void TForm1::BitBtn2Click() {
    position_->saveSnapshot();
    // A study window of its own for each opening, modal, gone as soon as it closes.
    TForm2 form2(*position_, this);
    form2.exec();
}

void TForm1::BitBtn3Click() {
    if (!AboutBox) return;
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
}

void TForm1::StatusBar_MainDrawPanel(QPainter* painter, int panel, const QRect& rect) {
    if (panel == 0) paintSideToMove(*painter, rect, position_->sideToMove, pictures());
}

void TForm1::drawBoard() {
    const Position& position = *position_;
    const ChessNode* node = parser_ ? parser_->Current : nullptr;
    const BoardContent content{.stones = position.stones,
                               .moveNumbers = position.moveNumbers,
                               .moveCounter = position.moveCounter,
                               .showNumbers = CheckBox_Index->isChecked(),
                               .childMoves = childMoves_,
                               .labels =
                                   node ? std::string_view(node->Labels()) : std::string_view()};
    Image1->setImage(composeBoard(content, pictures()));
}

void TForm1::repaintStatusBar() {
    StatusBar_Main->update();
}

const BoardPictures& TForm1::pictures() {
    return picturesAt(pictures_, devicePixelRatioF());
}

} // namespace malvoren
