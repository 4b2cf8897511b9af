// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace malvoren {

// Depths, kinds and counters are 32-bit and a malformed file can push them to the edge of the
// range; these wrap around there instead of overflowing.
inline int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace malvoren
