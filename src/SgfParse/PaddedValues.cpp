// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaddedValues.h"

#include <algorithm>

namespace malvoren {

namespace {
// Seven bits a byte, low bits first; the high bit says another byte follows.
void appendCount(std::string& packed, size_t count) {
    while (count >= 0x80) {
        packed += char(uint8_t(count & 0x7f) | 0x80);
        count >>= 7;
    }
    packed += char(uint8_t(count));
}

size_t readCount(std::string_view packed, size_t& at) {
    size_t count = 0;
    for (int shift = 0; at < packed.size(); shift += 7) {
        const uint8_t byte = uint8_t(packed[at++]);
        count |= size_t(byte & 0x7f) << shift;
        if (!(byte & 0x80)) break;
    }
    return count;
}
} // namespace

void PaddedValues::append(std::string_view bytes, size_t width) {
    appendCount(packed_, bytes.size());
    packed_.append(bytes);
    appendCount(packed_, width > bytes.size() ? width - bytes.size() : 0);
}

std::string PaddedValues::unpack(std::string_view packed) {
    std::string text;
    size_t at = 0;
    while (at < packed.size()) {
        const size_t length = std::min(readCount(packed, at), packed.size() - at);
        text.append(packed.substr(at, length));
        at += length;
        text.append(readCount(packed, at), ' ');
    }
    return text;
}

} // namespace malvoren
