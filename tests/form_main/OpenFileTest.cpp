// SPDX-License-Identifier: GPL-3.0-or-later
// Opening joseki files of other authors in the real window: from the command line, by dropping
// a file, in another encoding, every real file there is, and what cannot be opened.

#include "Program.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace malvoren::test {
namespace {

// A file of its own in the library's folder, written once.
QString writeFile(const LibraryDir& dir, const QString& name, const QByteArray& bytes) {
    // Opened without the text flag, so the bytes reach the disk unchanged, as the files in other
    // encodings need. The file is closed on return, before a window reads it.
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// The branches at the current node, in the model's order, which are the root's only while the
// window stands there. Column comes before row and a space ends each: column 17, row 4 gives "qd
// ", and a pass gives "tt ".
std::string rootLetters(const TForm1& form) {
    std::string text;
    for (const Branch& branch : form.model().branches())
        text += branch.kind == Branch::Kind::Pass
                    ? std::string("tt ")
                    : std::string{char('a' + branch.point.col - 1),
                                  char('a' + branch.point.row - 1), ' '};
    return text;
}

class OpenFile : public testing::Test {
  protected:
    // Encoding choices and the list of recent files live in the settings. Clearing them before and
    // after keeps one test from deciding what the next one sees.
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }
};

TEST_F(OpenFile, OpensTheFileGivenOnTheCommandLine) {
    // The working directory holds a library too, so the test also shows that the file given wins
    // over it.
    LibraryDir dir(kVariations);
    const QString file =
        writeFile(dir, QStringLiteral("mine.sgf"), "(;GM[1]CA[UTF-8]C[欢迎];B[qd]C[小目])");
    TForm1 form(nullptr, file);
    EXPECT_EQ(form.windowTitle(), "mine.sgf - Malvoren");
    EXPECT_EQ(form.fileName(), file);
    EXPECT_EQ(form.RichTextBox1->toPlainText(), "欢迎");
    EXPECT_EQ(rootLetters(form), "qd ");
    click(form, "qd");
    EXPECT_EQ(form.RichTextBox1->toPlainText(), "小目");
    EXPECT_TRUE(boardShowsState(form));
}

TEST_F(OpenFile, KeepsTheLibraryOnShowWhenAFileCannotBeOpened) {
    Browser browser(kVariations);
    TForm1& form = *browser.form;
    // One move in, so that falling back to the root after a failed open would show in the state
    // text.
    click(form, "pd");
    const std::string before = stateText(form);
    const struct {
        QString name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {QStringLiteral("empty.sgf"), QByteArray(), QStringLiteral("空的")},
        {QStringLiteral("text.sgf"), QByteArray("just words"), QStringLiteral("不是 SGF")},
        {QStringLiteral("small.sgf"), QByteArray("(;SZ[9];B[cc])"), QStringLiteral("9 路")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = writeFile(browser.dir, c.name, c.bytes);
        // Starts as true, so only an answer from openFile can make it false.
        bool opened = true;
        // The message box is modal and would wait for a user, so the call has to run inside
        // answerMessageBoxes.
        const QStringList boxes = answerMessageBoxes([&] { opened = form.openFile(file); });
        EXPECT_FALSE(opened);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().contains(file)) << boxes.front().toStdString();
        EXPECT_TRUE(boxes.front().contains(c.reason)) << boxes.front().toStdString();
        EXPECT_EQ(stateText(form), before);
        // The library from the working directory leaves the title bare. A file name here would
        // mean that the refused file had been taken.
        EXPECT_EQ(form.windowTitle(), "Malvoren");
    }
    // A directory does exist under its path, so it needs a reason other than a missing file.
    const QStringList boxes = answerMessageBoxes([&] { form.openFile(browser.dir.path()); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("不是一个普通文件")));
}

TEST_F(OpenFile, OpensAFileDroppedOnTheWindow) {
    Browser browser(kVariations);
    const QString file = writeFile(browser.dir, QStringLiteral("dropped.sgf"),
                                   "(;GM[1];B[qd]C[one](;W[oc])(;W[pc]))");
    // The events keep only a pointer to the data, so it must live until both have been sent.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(browser.form.get(), &enter);
    // In a real drag the drop follows only if the enter event was accepted. sendEvent would
    // deliver the drop either way, so this is checked on its own.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(browser.form.get(), &drop);
    EXPECT_EQ(browser.form->windowTitle(), "dropped.sgf - Malvoren");
    EXPECT_EQ(rootLetters(*browser.form), "qd ");
    // It is offered again among the files opened last.
    ASSERT_FALSE(browser.form->recentMenu()->actions().isEmpty());
    EXPECT_EQ(browser.form->recentMenu()->actions().front()->text(), "dropped.sgf");
}

TEST_F(OpenFile, ReadsAFileAgainInTheEncodingChosenAndRemembersIt) {
    LibraryDir dir(kVariations);
    // Big5 text without CA: read as GB18030 first, which the status bar says.
    const QString file = writeFile(dir, QStringLiteral("big5.sgf"), "(;C[\xB3\xF2\xB4\xD1];B[pd])");
    {
        // This window is gone before the next one opens, so the encoding can reach the second only
        // through what was stored.
        TForm1 form(nullptr, file);
        EXPECT_EQ(form.statusText(), "编码：GB18030");
        // The same four bytes also decode as GB18030, only to other characters, so the wrong guess
        // shows as wrong text and not as an error.
        EXPECT_NE(form.RichTextBox1->toPlainText(), "圍棋");
        QAction* big5 = nullptr;
        for (QAction* action : form.encodingMenu()->actions())
            if (action->text() == "Big5") big5 = action;
        ASSERT_NE(big5, nullptr);
        // Choosing the entry reads the open file again at once, with no need to open it a second
        // time.
        big5->trigger();
        EXPECT_EQ(form.RichTextBox1->toPlainText(), "圍棋");
        EXPECT_EQ(form.statusText(), "编码：Big5");
    }
    TForm1 again(nullptr, file);
    EXPECT_EQ(again.RichTextBox1->toPlainText(), "圍棋") << "the choice is remembered";
}

// Every real file opens in the window, with the board showing the root's branches.
TEST_F(OpenFile, OpensEveryRealFile) {
    const std::filesystem::path dir = MALVOREN_REALWORLD_DIR;
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << dir << " is not here";
    // One window takes all the files in turn, so each is opened over the state that the one before
    // it left, a move included.
    Browser browser(kVariations);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".sgf") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const QString file = QString::fromStdString(entry.path().string());
        ASSERT_TRUE(browser.form->openFile(file));
        EXPECT_FALSE(browser.form->model().branches().empty());
        EXPECT_TRUE(boardShowsState(*browser.form));
        // Plays the first lettered branch, so the drawing is checked after a move as well as at
        // the root.
        click(*browser.form, "key:A");
        EXPECT_TRUE(boardShowsState(*browser.form));
    }
}

} // namespace
} // namespace malvoren::test
