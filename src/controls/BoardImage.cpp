// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace malvoren {

BoardImage::BoardImage(QWidget* parent) : QWidget(parent) {
    // The picture covers the control; nothing behind it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardImage::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void BoardImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
        return;
    }
    painter.drawImage(QPoint(0, 0), image_);
}

void BoardImage::mouseReleaseEvent(QMouseEvent* event) {
    // The pixel the pointer is in: on a high-density screen the position can be fractional.
    const QPointF at = event->position();
    emit mouseReleased(event->button(), static_cast<int>(std::floor(at.x())),
                       static_cast<int>(std::floor(at.y())));
}

} // namespace malvoren
