// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserWindow.h"

#include "AboutBox.h"
#include "Artwork.h"
#include "BoardImage.h"
#include "BoardPane.h"
#include "CodePage.h"
#include "FormParts.h"
#include "PanelStatusBar.h"
#include "StudyWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QToolTip>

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

const QString kPassTip = QStringLiteral("脱先（空格键）");

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      parser_(std::make_unique<TSgfParser>()), model_(std::make_unique<BrowsingModel>(*parser_)) {
    setObjectName(QStringLiteral("Form1"));
    setUpFormWindow(this, QStringLiteral("Malvoren"), QSize(kClientWidth, kClientHeight));
    pane_ = new BoardPane(this, kClientWidth);
    Panel_Qipan = pane_->panel();
    Panel_Qipan->setObjectName(QStringLiteral("Panel_Qipan"));
    Image1 = pane_->image();
    StatusBar_Main = pane_->statusBar();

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
    // Tab moves on to the next control, as everywhere else in the window.
    RichTextBox1->setTabChangesFocus(true);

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

    // A click on a button or the check box leaves the focus where it was, so that the keys go on
    // browsing; Tab still reaches them in the order they are laid out.
    for (QWidget* control : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2),
                             static_cast<QWidget*>(BitBtn3), static_cast<QWidget*>(Button1),
                             static_cast<QWidget*>(CheckBox_Index)})
        control->setFocusPolicy(Qt::TabFocus);
    setFocusOrder({Panel_Qipan, CheckBox_Index, BitBtn1, RichTextBox1, BitBtn2, BitBtn3, Button1});

    BitBtn1->setToolTip(QStringLiteral("回到开始（Home 键）"));
    Button1->setToolTip(kPassTip);
    CheckBox_Index->setToolTip(QStringLiteral("显示或隐藏手数（N 键）"));
    addKeys();

    connect(pane_, &BoardPane::released, this, &TForm1::Image1MouseUp);
    connect(pane_, &BoardPane::wheelSteps, this, &TForm1::boardWheel);
    connect(pane_, &BoardPane::hovered, this, &TForm1::boardHover);
    connect(CheckBox_Index, &QCheckBox::clicked, this, &TForm1::CheckBox_IndexClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(StatusBar_Main, &PanelStatusBar::drawPanel, this, &TForm1::StatusBar_MainDrawPanel);

    FormCreate();
}

TForm1::~TForm1() = default;

// The keys: Left or Backspace steps back, Home resets, Space passes, N switches the numbers, and
// a letter (with Shift or without; Shift+N for N) plays the branch that carries it.
void TForm1::addKeys() {
    const auto add = [this](QList<QKeySequence> keys, auto handler) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        return action;
    };
    add({Qt::Key_Left, Qt::Key_Backspace}, [this] { stepBack(); });
    add({Qt::Key_Home}, [this] { BitBtn1Click(); });
    add({Qt::Key_N}, [this] { CheckBox_Index->click(); });
    // Enabled only where "脱先" is offered: elsewhere Space is left to the control with the focus.
    passAction_ = add({Qt::Key_Space}, [this] { Button1Click(); });
    passAction_->setEnabled(false);
    for (int k = 0; k < 26; ++k) {
        const int key = Qt::Key_A + k;
        QList<QKeySequence> keys{QKeySequence(Qt::SHIFT | Qt::Key(key))};
        if (key != Qt::Key_N) keys.prepend(QKeySequence(key));
        add(keys, [this, k] { playBranch(k); });
    }
}

QString TForm1::statusText() const {
    return pane_->statusText();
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
    auto tree = std::make_unique<TSgfParser>();
    tree->Parse(libraryFile(QCoreApplication::applicationDirPath()));
    // The model borrows the tree: the new one replaces the old only once both are whole.
    auto model = std::make_unique<BrowsingModel>(*tree);
    model_ = std::move(model);
    parser_ = std::move(tree);
    resetBoard();
}

void TForm1::resetBoard() {
    model_->reset();
    loadNodeInfo();
    drawBoard();
    repaintStatusBar();
}

// Shows the node on show: its comment and whether "脱先" is offered.
void TForm1::loadNodeInfo() {
    if (!model_->node()) return;
    RichTextBox1->setPlainText(QString::fromStdU16String(model_->comment()));
    const int pass = model_->passBranch();
    Button1->setVisible(pass >= 0);
    passAction_->setEnabled(pass >= 0);
    Button1->setToolTip(pass >= 0 ? kPassTip + QLatin1Char('\n') + branchPreview(pass) : kPassTip);
}

void TForm1::Image1MouseUp(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) {
        playAt(x, y);
    } else if (button == Qt::RightButton) {
        stepBack();
    }
}

void TForm1::playAt(int x, int y) {
    if (const std::optional<BoardPoint> point = pointFromPixel(x, y))
        showStep(model_->playPoint(*point));
}

void TForm1::showStep(const Step& step) {
    if (step.result == Step::Result::Refused) {
        pane_->setStatusText(QString::fromUtf8(step.refusal()));
        return;
    }
    if (!step.accepted()) return;
    // A stone placed clears the refusal text; a pass leaves it.
    if (step.placed) pane_->setStatusText(QString());
    loadNodeInfo();
    drawBoard();
    repaintStatusBar();
}

void TForm1::stepBack() {
    const Step step = model_->stepBack();
    if (!step.accepted()) return;
    loadNodeInfo();
    drawBoard();
    repaintStatusBar();
}

void TForm1::Button1Click() {
    showStep(model_->pass());
}

QString TForm1::branchPreview(int k) const {
    const BranchPreview preview = model_->preview(k);
    if (preview.letter == 0) return {};
    const QString letter(QChar(preview.letter));
    if (!preview.hasNode) return letter;
    QString text = letter + QStringLiteral("：") + QString::fromStdU16String(preview.firstSentence);
    if (preview.leaf) {
        text += QStringLiteral("\n此变化到此为止");
    } else {
        text += QStringLiteral("\n下有 %1 种变化").arg(preview.lines);
    }
    return text;
}

void TForm1::boardHover(std::optional<BoardPoint> point, QPoint globalPos) {
    const int k = point ? model_->branchAt(*point) : -1;
    if (k >= 0) {
        QToolTip::showText(globalPos, branchPreview(k), Image1);
    } else {
        QToolTip::hideText();
    }
}

// One step per notch: up steps back, down follows the branch lettered A.
void TForm1::boardWheel(int notches) {
    for (; notches > 0; --notches)
        stepBack();
    for (; notches < 0; ++notches)
        playBranch(0);
}

// What clicking the letter of branch k does: its point is played, or "脱先" pressed for a pass.
void TForm1::playBranch(int k) {
    showStep(model_->playBranch(k));
}

void TForm1::CheckBox_IndexClick() {
    drawBoard();
}

void TForm1::BitBtn1Click() {
    if (!model_->node()) return;
    resetBoard();
}

void TForm1::BitBtn2Click() {
    model_->saveSnapshot();
    // A study window of its own for each opening, modal, gone as soon as it closes.
    TForm2 form2(model_->position(), this);
    form2.exec();
}

void TForm1::BitBtn3Click() {
    if (!AboutBox) return;
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
}

void TForm1::StatusBar_MainDrawPanel(QPainter* painter, int panel, const QRect& rect) {
    if (panel == 0) paintSideToMove(*painter, rect, position().sideToMove, pane_->pictures());
}

void TForm1::drawBoard() {
    const Position& position = model_->position();
    const ChessNode* node = model_->node();
    pane_->show({.stones = position.stones,
                 .moveNumbers = position.moveNumbers,
                 .moveCounter = position.moveCounter,
                 .showNumbers = CheckBox_Index->isChecked(),
                 .branches = model_->branches(),
                 .labels = node ? node->Labels() : std::string_view()});
}

void TForm1::repaintStatusBar() {
    StatusBar_Main->update();
}

} // namespace malvoren
