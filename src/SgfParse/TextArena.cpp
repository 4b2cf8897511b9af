// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace malvoren {

void* TextArena::allocate(size_t bytes, size_t alignment) {
    size_t skip = (alignment - uintptr_t(next_) % alignment) % alignment;
    if (!next_ || skip + bytes > room_) {
        // A text larger than a block gets a block of its own size.
        const size_t size = std::max(blocks_.empty() ? kFirstBlockBytes : kBlockBytes, bytes);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        next_ = blocks_.back().get(); // new[] aligns for any fundamental type
        room_ = size;
        skip = 0;
    }
    char* at = next_ + skip;
    next_ = at + bytes;
    room_ -= skip + bytes;
    return at;
}

std::string_view TextArena::copy(std::string_view text) {
    if (text.empty()) return {};
    char* at = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
}

void TextArena::clear() {
    blocks_.clear();
    next_ = nullptr;
    room_ = 0;
}

} // namespace malvoren
