// malvoren-tree: shows what the program reads from a joseki library file.
//
//   malvoren-tree dump FILE    the whole tree, one line per node
//   malvoren-tree stats FILE   the library's figures and its load time

#include "SgfParser.h"
#include "TreeReport.h"

#include <chrono>
#include <iostream>

namespace {

int usage() {
    std::cerr << "usage: malvoren-tree dump FILE\n"
                 "       malvoren-tree stats FILE\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string command = argv[1];
    const std::string fileName = argv[2];
    if (command != "dump" && command != "stats") return usage();

    std::ios::sync_with_stdio(false);
    malvoren::TSgfParser tree;
    const auto start = std::chrono::steady_clock::now();
    try {
        tree.Parse(fileName);
    } catch (const malvoren::FileOpenError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    const std::chrono::duration<double, std::milli> loadTime =
        std::chrono::steady_clock::now() - start;

    if (command == "dump")
        malvoren::dumpTree(tree, std::cout);
    else
        malvoren::printStats(malvoren::collectStats(tree), loadTime.count(), std::cout);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
