// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer's entry for the opening of joseki files of any author.

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return malvoren::fuzz::fuzzStandard(data, size);
}
