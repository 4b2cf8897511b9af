#pragma once

#include "BrowserWindow.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace malvoren::test {

// A working directory of its own holding `library` as tomulin.sgf (none when `library` is
// null), entered for as long as the object lives.
class LibraryDir {
  public:
    explicit LibraryDir(const char* library);
    ~LibraryDir();
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

// The browser window on a library, created as the program creates it and shown.
struct Browser {
    explicit Browser(const char* library);
    LibraryDir dir;
    std::unique_ptr<TForm1> form;
};

// The pixel of a point given in SGF letters ("pd": column p, row d).
QPoint pixelOf(std::string_view point);

// One click of a script: a point in SGF letters (left click there), "px:X,Y" (left click at
// that pixel of the board), "right" (right click on the board), "pass", "reset", "numbers".
void click(TForm1& form, std::string_view step);

// The stones on the board, row by row from the top: "pd:X1 qc:O" (a number only where the
// stone has one).
std::string stonesText(const Position& position);

// Everything a user sees of the browsing state, as text: the comment, the move index, the
// stones, the side to move, the status text and whether "脱先" is shown.
std::string stateText(const TForm1& form);

// Whether the board on show is the picture of the window's state, freshly composed.
bool boardShowsState(const TForm1& form);

// Runs `action` while answering each modal box that appears with its default button; returns
// the boxes seen as "title|text|icon".
QStringList answerMessageBoxes(const std::function<void()>& action);

} // namespace malvoren::test
