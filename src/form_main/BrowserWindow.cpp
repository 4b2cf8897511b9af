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
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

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

    QWidget::setTabOrder(Panel_Qipan, CheckBox_Index);
    QWidget::setTabOrder(CheckBox_Index, BitBtn1);
    QWidget::setTabOrder(BitBtn1, RichTextBox1);
    QWidget::setTabOrder(RichTextBox1, BitBtn2);
    QWidget::setTabOrder(BitBtn2, BitBtn3);
    QWidget::setTabOrder(BitBtn3, Button1);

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
        node->Depth == 0 ? cp936ToUtf16(parser_->Info.RootComment) : node->Comment;
    RichTextBox1->setPlainText(QString::fromStdU16String(comment));

    setchilds(childMoves_, node->Children);
    Button1->setVisible(indexOf(childMoves_, kPassItem) >= 0);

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
    if (!parser_ || position_->historyFull()) return;
    const std::optional<BoardPoint> point = pointFromPixel(x, y);
    if (!point) return;
    const int k = indexOf(childMoves_, pointItem(point->col - 1, point->row - 1));
    if (k < 0 || position_->stones[point->row][point->col] != kEmpty) return;
    // A child the library lists but holds no node for is ignored like any unlettered point, so
    // that the board never shows a move the tree has not made.
    ChessNode* child = parser_->FindChild(k + 1);
    if (!child) return;

    const Placement placement = position_->placeStone(point->row, point->col);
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
