// SPDX-License-Identifier: GPL-3.0-or-later
// Replays fuzzer inputs without libFuzzer, in the ordinary build: every file given, and every
// regular file in each directory given (in name order), goes through one fuzzer's entry. A fault
// aborts the process, so the test that runs this fails on the input it names last.
//
//   FuzzReplay reader|position|standard [--optional] PATH...
//
// A path after --optional that does not exist is passed over; when that leaves nothing to replay
// the exit status is 77, which the test reports as skipped.

#include "FuzzEntries.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSkipped = 77;

std::vector<uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view fuzzer = argc > 1 ? argv[1] : "";
    int (*entry)(const uint8_t*, size_t) = nullptr;
    if (fuzzer == "reader") entry = malvoren::fuzz::fuzzReader;
    if (fuzzer == "position") entry = malvoren::fuzz::fuzzPosition;
    if (fuzzer == "standard") entry = malvoren::fuzz::fuzzStandard;
    if (!entry) {
        std::fprintf(stderr, "usage: %s reader|position|standard [--optional] PATH...\n", argv[0]);
        return 2;
    }

    std::vector<fs::path> inputs;
    bool optional = false;
    bool passedOver = false;
    for (int i = 2; i < argc; ++i) {
        const fs::path path = argv[i];
        if (path == "--optional") {
            optional = true;
        } else if (fs::is_directory(path)) {
            std::vector<fs::path> files;
            for (const fs::directory_entry& item : fs::directory_iterator(path)) {
                if (item.is_regular_file()) files.push_back(item.path());
            }
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(path)) {
            inputs.push_back(path);
        } else if (optional) {
            std::printf("passed over (not here): %s\n", path.c_str());
            passedOver = true;
        } else {
            std::fprintf(stderr, "no such file or directory: %s\n", path.c_str());
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "nothing to replay\n");
        return passedOver ? kSkipped : 2;
    }

    for (const fs::path& path : inputs) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        // Like libFuzzer, each input gets a buffer of its own of exactly its size, so that the
        // sanitizers see any read past its end, and an empty input still has an address.
        const std::vector<uint8_t> bytes = fileBytes(path);
        const auto buffer = std::make_unique<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), buffer.get());
        entry(buffer.get(), bytes.size());
    }
    std::printf("%zu inputs replayed through the %s entry\n", inputs.size(), argv[1]);
    return 0;
}
