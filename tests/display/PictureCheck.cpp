// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureCheck.h"

#include <QDir>
#include <QString>

#include <map>
#include <string>

namespace malvoren::test {
namespace {

// The pairs written for one test at most: a test that compares in a loop stops writing there.
constexpr int kPairsPerTest = 3;

// The running test's full name, with anything but letters, digits, '.', '-' and '_' as '_'.
std::string testName() {
    // Null while no test is running, such as in global set-up; the fixed name then still gives the
    // files a stem.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
    // Parameterised tests have slashes in their names: "Sizes/Board.Draws/0" becomes
    // "Sizes_Board.Draws_0", so the name stays one file name and adds no folders.
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

std::string describe(const QImage& image) {
    if (image.isNull()) return "a null picture";
    return std::to_string(image.width()) + "x" + std::to_string(image.height()) + " (format " +
           std::to_string(int(image.format())) + ", pixel ratio " +
           QString::number(image.devicePixelRatio()).toStdString() + ")";
}

// A QRgb holds alpha in its top byte, so opaque red reads "#ffff0000". The padding keeps eight
// digits when alpha is small: a fully transparent black pixel is 0 and reads "#00000000".
std::string colour(QRgb pixel) {
    return "#" + QString::number(pixel, 16).rightJustified(8, QLatin1Char('0')).toStdString();
}

// Where the pictures part: the number of differing pixels and the first one, or why no pixel
// comparison was made.
std::string difference(const QImage& actual, const QImage& expected) {
    // Also keeps expected.pixel() in range below, as the loops run over the size of actual alone.
    if (actual.size() != expected.size()) return "the sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // pixel() gives a colour whatever the format, so indexed pictures are compared by
            // colour and not by table index.
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            if (a == e) continue;
            if (count++ == 0) {
                first = "the first at (" + std::to_string(x) + ", " + std::to_string(y) +
                        "): " + colour(a) + " against " + colour(e);
            }
        }
    }
    // Reached when == found a difference that pixel() doesn't show, as between an RGB32 and an
    // ARGB32 picture with the same opaque pixels.
    if (count == 0) return "every pixel has the same colour: the formats or colour tables differ";
    return std::to_string(count) + " pixels differ, " + first;
}

// Writes the pair and says where, or why it did not.
std::string writePair(const QImage& actual, const QImage& expected) {
    // Lives as long as the process, so the count for a name carries on when a test is repeated in
    // one run.
    static std::map<std::string, int> written;
    const std::string name = testName();
    // A new name starts at 0, so its first pair is 1; pairs 1 to 3 are written and the fourth is
    // refused.
    const int pair = ++written[name];
    if (pair > kPairsPerTest) {
        return "not written: " + std::to_string(kPairsPerTest) +
               " pairs are already written for this test";
    }
    const QString folder = QDir::temp().filePath(QStringLiteral("malvoren-test-pictures"));
    if (!QDir().mkpath(folder)) return "not written: cannot make " + folder.toStdString();
    const QString stem = QDir(folder).filePath(
        QString::fromStdString(pair == 1 ? name : name + "-" + std::to_string(pair)));
    const QString actualFile = stem + QStringLiteral("-actual.png");
    const QString expectedFile = stem + QStringLiteral("-expected.png");
    std::string said =
        "written to " + actualFile.toStdString() + " and " + expectedFile.toStdString();
    // save() fails on a null picture, so null ones are passed over and not reported as a failed
    // write.
    if (!actual.isNull() && !actual.save(actualFile, "PNG"))
        said += " (the actual picture could not be written)";
    if (!expected.isNull() && !expected.save(expectedFile, "PNG"))
        said += " (the expected picture could not be written)";
    return said;
}

} // namespace

testing::AssertionResult samePicture(const char* actualText, const char* expectedText,
                                     const QImage& actual, const QImage& expected) {
    // Returns before writePair(), so equal pictures leave no files and use up none of the test's
    // pairs.
    if (actual == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "The pictures differ.\n  " << actualText << ": " << describe(actual) << "\n  "
           << expectedText << ": " << describe(expected) << "\n  " << difference(actual, expected)
           << "\n  " << writePair(actual, expected);
}

} // namespace malvoren::test
