// SPDX-License-Identifier: GPL-3.0-or-later
// malvoren-libgen: writes a generated joseki library for measuring the reader.
//
//   malvoren-libgen N FILE [SEED]
//
// N is the number of nodes the loaded tree is to have (the reader's Count); it may end in k or M
// (100k, 1M). The same N and SEED always give the same file.

#include "LibraryGenerator.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace {

int usage() {
    std::fputs("usage: malvoren-libgen N FILE [SEED]   (N may end in k or M: 100k, 1M)\n", stderr);
    return 2;
}

bool parseCount(std::string_view text, int64_t& value) {
    int64_t scale = 1;
    if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) {
        scale = 1000;
        text.remove_suffix(1);
    } else if (!text.empty() && (text.back() == 'm' || text.back() == 'M')) {
        scale = 1000000;
        text.remove_suffix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return false;
    if (value > INT32_MAX / scale) return false;
    value *= scale;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return usage();
    int64_t nodes = 0;
    if (!parseCount(argv[1], nodes)) return usage();
    uint64_t seed = malvoren::bench::kDefaultLibrarySeed;
    if (argc == 4) {
        const std::string_view text = argv[3];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (error != std::errc() || end != text.data() + text.size()) return usage();
    }

    try {
        const malvoren::bench::LibraryFigures figures =
            malvoren::bench::writeLibraryFile(argv[2], nodes, seed);
        std::printf(
            "nodes %lld\nbytes %lld\nlines %lld\ncomments %lld\nlong_comments %lld\n"
            "labelled_nodes %lld\nsetup_stones %lld\nlist_stones %lld\ntenukis %lld\n"
            "leaf_depths %d-%d\n",
            static_cast<long long>(figures.nodes), static_cast<long long>(figures.bytes),
            static_cast<long long>(figures.lines), static_cast<long long>(figures.comments),
            static_cast<long long>(figures.longComments),
            static_cast<long long>(figures.labelledNodes),
            static_cast<long long>(figures.setupStones), static_cast<long long>(figures.listStones),
            static_cast<long long>(figures.tenukis), figures.shallowestLeaf, figures.deepestLeaf);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
