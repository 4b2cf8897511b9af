// SPDX-License-Identifier: GPL-3.0-or-later
// Libraries no one should write, opened in the real browser window: each must load, show what
// it can and stay browsable.
#include "BoardImage.h"
#include "LibraryGenerator.h"
#include "PanelStatusBar.h"
#include "StudyWindow.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace malvoren::test {
namespace {

std::string repeat(std::string_view piece, int times) {
    std::string text;
    text.reserve(piece.size() * size_t(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct Hostile {
    std::string name;
    std::string text;
};

std::vector<Hostile> hostileLibraries() {
    std::vector<Hostile> libraries = {
        {"an empty file", ""},
        {"a single byte", "("},
        {"\")\" without \"(\"", ")"},
        {"10,000 nested \"(\"", repeat("(", 10000)},
        {"one value of 1 MB", "(;GM[1]C[" + std::string(1 << 20, 'x') + "];B[pd];W[qf])"},
        // GBK lead bytes without trail bytes, and GBK characters whose trail byte is "\" or "]".
        {"bad and awkward GBK",
         "(;GM[1]C[\x81 \xFF\xFE\x80];B[pd]C[\x81\\\x81]x](;W[qf]C[\xB0\xA1\xB0])(;W[nc]))"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF(;GM[1]C[\xE6\xA0\xB9];B[pd];W[qf])"},
        {"CR-only line ends", "(;GM[1]\rC[a\rb]\r(;B[pd]\r;W[qf]\r)\r(;B[dd]\r))"},
        {"points off the board", "(;GM[1];GB[1];B[pd]AB[zz][zz]AW[zz];W[zz];B[qf];W[tt];B[ss])"},
        {"setup stones fanned out",
         "(;GM[1];B[pd];AB" + repeat("[aa]", 16000) + repeat("(;W[qf])", 16000) + ")"},
        {"a long MA list", "(;GM[1];B[pd]MA" + repeat("[a]", 1000000) + ")"},
    };
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string_view("(;GM[1]C[root];B[pd];W[qf])")) {
        utf16 += c;
        utf16 += '\0';
    }
    libraries.push_back({"UTF-16 with a byte-order mark", utf16});
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    libraries.push_back({"every byte value", bytes + "(;B[pd]" + bytes + ")"});
    std::mt19937 random(7);
    std::string noise(1 << 20, '\0');
    for (char& c : noise)
        c = char(random());
    libraries.push_back({"1 MB of random bytes", noise});

    const std::filesystem::path realworld = MALVOREN_REALWORLD_DIR;
    if (std::filesystem::is_directory(realworld)) {
        for (const auto& entry : std::filesystem::directory_iterator(realworld)) {
            if (entry.path().extension() != ".sgf") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            libraries.push_back({entry.path().filename().string(), text.str()});
        }
    }
    return libraries;
}

// What must hold whatever the library: the history index in range, and a node on show exactly
// when the library has a root.
void expectSound(const TForm1& form, const std::string& where) {
    const Position& position = form.position();
    EXPECT_GE(position.moveIndex, 1) << where;
    EXPECT_LE(position.moveIndex, 400) << where;
    EXPECT_EQ(form.model().node() != nullptr, form.parser().Root != nullptr) << where;
    EXPECT_TRUE(boardShowsState(form)) << where;
}

// Every letter at the root and under each of the first (up to) 26, "脱先" where offered, back,
// reset, and the study window with a few moves.
void browseFirstLevels(TForm1& form, const std::string& name) {
    const auto letter = [](size_t k) { return "key:shift+" + std::string(1, char('A' + k)); };
    const size_t rootLetters = std::min<size_t>(form.model().branches().size(), 26);
    for (size_t k = 0; k < rootLetters; ++k) {
        click(form, letter(k));
        expectSound(form, name + ": root letter " + std::to_string(k));
        const size_t below = std::min<size_t>(form.model().branches().size(), 26);
        for (size_t j = 0; j < below; ++j) {
            click(form, letter(j));
            click(form, "key:Space");
            expectSound(form, name + ": second level");
            click(form, "key:Left");
            click(form, "key:Left");
        }
        click(form, "key:Home");
    }
    click(form, "right");
    click(form, "pass");
    click(form, "numbers");
    expectSound(form, name + ": after the buttons");
    whileModal([&form] { QTest::mouseClick(form.BitBtn2, Qt::LeftButton); },
               [](QWidget* modal) {
                   auto* study = qobject_cast<TForm2*>(modal);
                   if (!study) return;
                   for (const char* point : {"jj", "jk", "kj", "kk"})
                       QTest::mouseClick(study->Image1, Qt::LeftButton, {}, pixelOf(point));
                   QTest::mouseClick(study->Button1, Qt::LeftButton);
                   study->close();
               });
    click(form, "reset");
    expectSound(form, name + ": at the end");
}

// Writes `text` as the library of a fresh directory, opens the browser on it and browses.
void openAndBrowse(const std::string& name, const std::string& text) {
    LibraryDir dir(nullptr);
    {
        std::ofstream out(dir.path().toStdString() + "/tomulin.sgf", std::ios::binary);
        out << text;
    }
    std::unique_ptr<TForm1> form;
    const QStringList boxes = answerMessageBoxes([&form] { form = std::make_unique<TForm1>(); });
    EXPECT_TRUE(boxes.isEmpty()) << name << ": the file is there and readable";
    form->show();
    expectSound(*form, name + ": at start");
    browseFirstLevels(*form, name);
}

TEST(HostileLibraries, OpenAndStayBrowsable) {
    for (const Hostile& library : hostileLibraries())
        openAndBrowse(library.name, library.text);
}

TEST(HostileLibraries, AFiftyMegabyteLibraryOpensAndStaysBrowsable) {
    // About 1.3 million nodes of joseki-shaped text, made here and never kept.
    const std::string text = bench::generateLibrary(1'300'000);
    ASSERT_GT(text.size(), size_t(50) << 20);
    openAndBrowse("a generated library of 50 MB", text);
}

} // namespace
} // namespace malvoren::test
