// SPDX-License-Identifier: GPL-3.0-or-later
// The libFuzzer target of the library reader.

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return malvoren::fuzz::fuzzReader(data, size);
}
