#pragma once

#include <QDialog>

class QPushButton;

namespace malvoren {

// The About box: one instance for the whole run, created hidden at start, shown without being
// modal and hidden again (never destroyed) when it is dismissed.
class TAboutBox : public QDialog {
  public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QPushButton* OKButton = nullptr; // "确定"
};

} // namespace malvoren
