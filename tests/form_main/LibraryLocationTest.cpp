// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryLocation.h"
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace malvoren::test {
namespace {

// An install tree: prefix/bin for the executable, prefix/share/malvoren for the library.
struct Install {
    // QTemporaryDir makes a directory of its own and removes it with everything in it when the
    // Install goes, so no case sees another's files.
    QTemporaryDir prefix;
    QString bin() const { return prefix.filePath(QStringLiteral("bin")); }
    QString library() const {
        return prefix.filePath(QStringLiteral("share/malvoren/tomulin.sgf"));
    }

    // share/malvoren is made even without a library in it, so the case that expects the bare name
    // also shows that the folder alone is not enough.
    explicit Install(bool withLibrary) {
        QDir(prefix.path()).mkpath(QStringLiteral("bin"));
        QDir(prefix.path()).mkpath(QStringLiteral("share/malvoren"));
        if (withLibrary) {
            QFile file(library());
            if (file.open(QIODevice::WriteOnly)) file.write("(;GM[1];B[pd])");
        }
    }
};

TEST(LibraryLocation, WorkingDirectoryFirstThenTheInstalledCopy) {
    const struct {
        const char* name;
        bool inWorkingDirectory;
        bool installed;
        bool expectInstalled;
    } cases[] = {
        {"a user's own library wins", true, true, false},
        {"only the working directory's", true, false, false},
        {"the installed copy when the working directory has none", false, true, true},
        {"neither: the bare name, to be reported", false, false, false},
    };
    for (const auto& c : cases) {
        // A null text leaves the new working directory empty. Both trees last for one pass of the
        // loop.
        LibraryDir dir(c.inWorkingDirectory ? "(;GM[1];B[dd])" : nullptr);
        Install install(c.installed);
        // The expected path is in the file system's own encoding. The bare name is relative, so it
        // means the working directory.
        const std::string expected = c.expectInstalled
                                         ? QFile::encodeName(install.library()).toStdString()
                                         : std::string(kLibraryFileName);
        EXPECT_EQ(libraryFile(install.bin()), expected) << c.name;
    }
}

// A directory named tomulin.sgf is not a library.
TEST(LibraryLocation, TakesOnlyFiles) {
    LibraryDir dir(nullptr);
    // Something of the right name does exist in the working directory, so a check for mere
    // existence would stop here and never reach the installed copy.
    QDir(dir.path()).mkdir(QString::fromLatin1(kLibraryFileName));
    Install install(true);
    EXPECT_EQ(libraryFile(install.bin()), QFile::encodeName(install.library()).toStdString());
}

} // namespace
} // namespace malvoren::test
