// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include "BoardPicture.h"

#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace malvoren {
namespace {

// A stone of diameter `d` centred on `centre`, shaded a little so that it reads as a stone even
// at 16 pixels.
void drawStone(QPainter& painter, QPointF centre, qreal d, bool white) {
    QRadialGradient shade(centre - QPointF(d * 0.18, d * 0.18), d * 0.7);
    if (white) {
        shade.setColorAt(0, QColor(255, 255, 255));
        shade.setColorAt(1, QColor(205, 205, 200));
        painter.setPen(QPen(QColor(70, 70, 70), std::max(1.0, d / 24)));
    } else {
        shade.setColorAt(0, QColor(90, 90, 90));
        shade.setColorAt(1, QColor(10, 10, 10));
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(shade);
    painter.drawEllipse(centre, d / 2, d / 2);
}

// The icon on a 256-unit square, scaled by the painter to whatever size is asked for.
void drawIcon(QPainter& painter, int size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    const bool small = size < 32;

    // The board: a rounded square of wood, lighter towards the top left.
    QLinearGradient wood(0, 0, 256, 256);
    wood.setColorAt(0, QColor(252, 212, 130));
    wood.setColorAt(1, QColor(kGroundColour).darker(112));
    painter.setPen(QPen(QColor(120, 80, 30), small ? 10 : 6));
    painter.setBrush(wood);
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 36, 36);

    // A corner of the grid: three lines each way meeting the edges at the upper right.
    painter.setPen(QPen(QColor(40, 30, 20), small ? 10 : 7, Qt::SolidLine, Qt::FlatCap));
    const qreal lines[] = {70, 128, 186};
    for (const qreal at : lines) {
        painter.drawLine(QPointF(24, at), QPointF(186, at));
        painter.drawLine(QPointF(at, 70), QPointF(at, 232));
    }

    drawStone(painter, QPointF(128, 70), 64, false);
    drawStone(painter, QPointF(186, 128), 64, true);

    // A branch letter where the library goes on: green "A" on a patch of the ground.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kGroundColour));
    painter.drawRect(QRectF(92, 150, 72, 72));
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(84);
    painter.setFont(font);
    painter.setPen(QColor(0, 128, 0));
    painter.drawText(QRectF(80, 140, 96, 96), Qt::AlignCenter, QStringLiteral("A"));
}

// "复原": an arrow that turns back anticlockwise to where it started.
void drawReset(QPainter& painter) {
    const QColor ink(30, 90, 160);
    painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const QRectF ring(3.5, 3.5, 13, 13);
    painter.drawArc(ring, 100 * 16, 280 * 16);
    // The arrow head at the arc's start, pointing back along it.
    QPainterPath head;
    head.moveTo(9.0, 0.8);
    head.lineTo(9.0, 7.6);
    head.lineTo(3.6, 4.2);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(head);
}

// "研究": a magnifying glass over a black stone.
void drawStudy(QPainter& painter) {
    drawStone(painter, QPointF(6.5, 6.5), 8, false);
    painter.setPen(QPen(QColor(60, 60, 70), 1.6));
    painter.setBrush(QColor(180, 215, 255, 90));
    painter.drawEllipse(QPointF(6.5, 6.5), 5.2, 5.2);
    painter.setPen(QPen(QColor(120, 70, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10.6, 10.6), QPointF(14.6, 14.6));
}

// "关于": a white "i" in a blue disc.
void drawAbout(QPainter& painter) {
    QRadialGradient blue(QPointF(7, 6), 13);
    blue.setColorAt(0, QColor(90, 150, 230));
    blue.setColorAt(1, QColor(25, 80, 170));
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(QRectF(1, 1, 18, 18));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(10, 5.6), 1.6, 1.6);
    painter.drawRoundedRect(QRectF(8.6, 8.4, 2.8, 7.6), 1, 1);
}

} // namespace

QImage programIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawIcon(painter, size);
    return image;
}

namespace {

// Draws the icon at the size it is asked for, when it is asked for: the program pays nothing for
// sizes no window shows, and nothing before the first window needs it.
class ProgramIconEngine : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->drawImage(rect, programIconImage(std::min(rect.width(), rect.height())));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(programIconImage(std::min(size.width(), size.height())));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : kProgramIconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine; }
};

} // namespace

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

int buttonPictureSize(ButtonPicture picture) {
    return picture == ButtonPicture::Study ? 16 : 20;
}

QPixmap buttonPixmap(ButtonPicture picture, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int size = buttonPictureSize(picture);
    const int pixels = static_cast<int>(std::ceil(size * ratio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case ButtonPicture::Reset:
        drawReset(painter);
        break;
    case ButtonPicture::Study:
        drawStudy(painter);
        break;
    case ButtonPicture::About:
        drawAbout(painter);
        break;
    }
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace malvoren
