// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace malvoren {

// The image control a window shows its board picture in. It shows the last picture it was given,
// whole, from its top-left corner, and nothing before the first; it reports the release of a
// mouse button with the position in its own logical pixels.
class BoardImage : public QWidget {
    Q_OBJECT

  public:
    explicit BoardImage(QWidget* parent = nullptr);

    // Replaces the picture on show.
    void setImage(QImage image);
    const QImage& image() const { return image_; }

  signals:
    // A button was released. The position can lie outside the control: a press on it keeps the
    // mouse until the release.
    void mouseReleased(Qt::MouseButton button, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage image_;
};

} // namespace malvoren
