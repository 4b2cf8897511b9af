// SPDX-License-Identifier: GPL-3.0-or-later
// malvoren-board: writes a board picture to a PNG file, to look at what the windows will show.
//
//   malvoren-board OUT.png [RATIO]
//
// The board shows a joseki and a capture, its move numbers (the latest in red),
// three branch letters with a pass between them (so the letters read A and C), and labels: one
// on an empty point, one on a setup stone, one under a letter and one on a captured stone's
// point (those two are not drawn). RATIO is the device pixel ratio, 1 by default.

#include "BoardPicture.h"
#include "Position.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace malvoren;
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: malvoren-board OUT.png [RATIO]\n";
        return 2;
    }
    const double ratio = argc == 3 ? std::atof(argv[2]) : 1.0;
    if (!(ratio >= 0.5 && ratio <= 8)) {
        std::cerr << "malvoren-board: RATIO must lie between 0.5 and 8\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    auto position = std::make_unique<Position>();
    // The 4-4 point and white's 3-3 invasion in the upper right; in the lower left a white stone
    // in the corner, captured by black's move 11.
    const int moves[][2] = {{4, 16}, {3, 17}, {3, 16}, {4, 17},  {5, 17}, {5, 18},
                            {6, 18}, {19, 1}, {18, 1}, {10, 10}, {19, 2}};
    for (const auto& move : moves)
        position->play(move[0], move[1]);
    position->setSetupStone(16, 4, kBlack);

    const std::vector<Branch> branches = {branchOf("12,5"), branchOf("19,19"), branchOf("16,6")};
    const std::string labels = "nb:X|dp:Y|mf:Z|as:W";
    const QImage image = composeBoard(
        {position->stones, position->moveNumbers, position->moveCounter, true, branches, labels},
        BoardPictures(ratio));
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::cerr << "malvoren-board: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
