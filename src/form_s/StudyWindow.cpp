// SPDX-License-Identifier: GPL-3.0-or-later
#include "StudyWindow.h"

#include "BoardImage.h"
#include "FormParts.h"
#include "PanelStatusBar.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

namespace malvoren {
namespace {

constexpr int kClientWidth = 631;
constexpr int kClientHeight = 541;

QPushButton* stepButton(QWidget* parent, const QString& text, int top) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(536, top, 75, 25);
    return button;
}

} // namespace

TForm2::TForm2(const Position& browser, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form2"));
    setUpFormWindow(this, QStringLiteral("研究"), QSize(kClientWidth, kClientHeight));
    setModal(true);
    move(238, 95);

    Image1 = addBoardPanel(this, &Panel1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    StatusBar_Main = addStatusBar(this, kClientWidth);

    CheckBox_Index = new QCheckBox(QStringLiteral("显示步数"), this);
    CheckBox_Index->setObjectName(QStringLiteral("CheckBox_Index"));
    CheckBox_Index->setGeometry(536, 16, 89, 17);
    CheckBox_Index->setChecked(true);
    Button1 = stepButton(this, QStringLiteral("上一步"), 56);
    Button2 = stepButton(this, QStringLiteral("下一步"), 96);
    Button3 = stepButton(this, QStringLiteral("复原"), 136);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    // Enter in the study window plays no button.
    for (QPushButton* button : {Button1, Button2, Button3})
        button->setAutoDefault(false);

    setFocusOrder({Panel1, CheckBox_Index, Button1, Button2, Button3});

    Button1->setToolTip(QStringLiteral("上一步（← 键）"));
    Button2->setToolTip(QStringLiteral("下一步（→ 键）"));
    Button3->setToolTip(QStringLiteral("回到打开时的局面（Home 键）"));
    Panel1->installEventFilter(this);
    Image1->installEventFilter(this);

    connect(Image1, &BoardImage::mouseReleased, this, &TForm2::Image1MouseUp);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(StatusBar_Main, &PanelStatusBar::drawPanel, this, &TForm2::StatusBar_MainDrawPanel);

    FormCreate(browser);
}

TForm2::~TForm2() = default;

QString TForm2::statusText() const {
    return StatusBar_Main->panelText(kStatusTextPanel);
}

void TForm2::FormCreate(const Position& browser) {
    study_ = std::make_unique<StudyPosition>(browser);
    drawBoard();
    repaintStatusBar();
}

void TForm2::Image1MouseUp(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) {
        study_->position.saveSnapshot();
        playAt(x, y);
    } else if (button == Qt::RightButton) {
        Button1Click();
    }
}

void TForm2::playAt(int x, int y) {
    const std::optional<BoardPoint> point = pointFromPixel(x, y);
    if (!point) return;
    const Placement placement = study_->play(point->row, point->col);
    switch (placement.outcome) {
    case Outcome::Accepted:
        StatusBar_Main->setPanelText(kStatusTextPanel, QString());
        drawBoard();
        repaintStatusBar();
        break;
    case Outcome::Ko:
    case Outcome::Suicide:
        StatusBar_Main->setPanelText(kStatusTextPanel,
                                     QString::fromUtf8(refusalText(placement.outcome)));
        break;
    case Outcome::Occupied:
    case Outcome::OffBoard:
    case Outcome::Full:
        break; // ignored without a word
    }
}

void TForm2::Button1Click() {
    if (!study_->previous()) return;
    drawBoard();
    repaintStatusBar();
}

void TForm2::Button2Click() {
    if (!study_->next()) return;
    drawBoard();
    repaintStatusBar();
}

void TForm2::Button3Click() {
    study_->restoreOriginal();
    drawBoard();
    repaintStatusBar();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.modifiers() & ~Qt::KeypadModifier) return false;
        switch (key.key()) {
        case Qt::Key_Left:
            Button1Click();
            return true;
        case Qt::Key_Right:
            Button2Click();
            return true;
        case Qt::Key_Home:
            Button3Click();
            return true;
        default:
            return false;
        }
    }
    if (watched == Image1 && event->type() == QEvent::Wheel) {
        // One step per notch: up is "上一步", down "下一步".
        int notches = wheel_.add(static_cast<const QWheelEvent&>(*event).angleDelta().y());
        for (; notches > 0; --notches)
            Button1Click();
        for (; notches < 0; ++notches)
            Button2Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm2::StatusBar_MainDrawPanel(QPainter* painter, int panel, const QRect& rect) {
    if (panel == 0) paintSideToMove(*painter, rect, study_->position.sideToMove, pictures());
}

// The study board: stones and numbers only. Each redraw also sets which way the history can
// still be walked.
void TForm2::drawBoard() {
    const Position& position = study_->position;
    const BoardContent content{.stones = position.stones,
                               .moveNumbers = position.moveNumbers,
                               .moveCounter = position.moveCounter,
                               .showNumbers = CheckBox_Index->isChecked()};
    Image1->setImage(composeBoard(content, pictures()));
    Button1->setEnabled(position.moveIndex != 1);
    Button2->setEnabled(position.moveIndex < study_->lastIndex);
}

void TForm2::repaintStatusBar() {
    StatusBar_Main->update();
}

const BoardPictures& TForm2::pictures() {
    return picturesAt(pictures_, devicePixelRatioF());
}

} // namespace malvoren
