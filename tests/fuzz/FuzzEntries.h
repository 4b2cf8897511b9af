// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each fuzzer does with one input. The libFuzzer targets call these, and so does the replay
// test that runs the seed corpora in the ordinary build. A fault aborts the process.

#include <cstddef>
#include <cstdint>

namespace malvoren::fuzz {

// Reads the bytes as a library file and walks the tree the way the browser does.
int fuzzReader(const uint8_t* data, size_t size);

// Plays the bytes as a sequence of what the browser and the study window do to their positions
// and checks after every step what must always hold (see PositionFuzzEntry.cpp for the format).
int fuzzPosition(const uint8_t* data, size_t size);

// Opens bytes as a joseki file of any author (the encodings, the standard reader) and walks what
// it made; and reads them as the library from a file, in pieces, comparing with the same bytes
// read at once.
int fuzzStandard(const uint8_t* data, size_t size);

} // namespace malvoren::fuzz
