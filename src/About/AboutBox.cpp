#include "AboutBox.h"

#include <QLabel>
#include <QPushButton>

namespace malvoren {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("关于Malvoren"));
    setFixedSize(378, 265);
    // Closing the browser window ends the program even while this box is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* name = new QLabel(QStringLiteral("Malvoren"), this);
    name->setGeometry(16, 16, 346, 24);

    OKButton = new QPushButton(QStringLiteral("确定"), this);
    OKButton->setGeometry(151, 232, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::hide);
}

} // namespace malvoren
