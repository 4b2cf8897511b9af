// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QApplication;
class QCoreApplication;

namespace malvoren {

class TAboutBox;
class TForm1;

// The program's windows for the whole run.
struct ProgramWindows {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TAboutBox> AboutBox;
    ProgramWindows();
    ProgramWindows(ProgramWindows&&) noexcept;
    ~ProgramWindows();
};

// The application's name, display name and icon, shared by every window.
void setUpApplication(QApplication& app);
// The name and version alone, for a run without windows.
void setUpApplicationInfo(QCoreApplication& app);

// The program start after the application: the browser window is created first (reading the
// library, with the error box when it cannot be read) and shown, then the About box, hidden.
// The event loop runs until the browser window closes.
// With `fileName`, the browser opens that joseki file instead of the library.
ProgramWindows createWindows(const QString& fileName = QString());

} // namespace malvoren
