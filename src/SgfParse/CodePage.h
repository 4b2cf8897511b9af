// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace malvoren {

// Decodes the library's narrow text, code page 936 (GBK, the superset of GB2312), to UTF-16.
// A byte that starts no character, or a character cut short, becomes U+FFFD and decoding goes
// on with the next byte; decoding never fails.
std::u16string cp936ToUtf16(std::string_view text);
std::string cp936ToUtf8(std::string_view text);

// Whether the text reads the same in code page 936 and in GB18030: no byte 0x80 and no four-byte
// GB18030 sequence, every byte from 0x81 up leading a pair.
bool isCp936Text(std::string_view text);

// The same in one pass, for text in which every byte from 0x80 up is the lead of a known pair:
// false, with `out` unspecified, for any other.
bool cp936ToUtf8Exactly(std::string_view text, std::string& out);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; a byte that starts no character, or a character cut short, becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

} // namespace malvoren
