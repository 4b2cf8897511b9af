// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePage.h"

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace malvoren {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

// Every character of code page 936, as glibc's iconv decodes it, in two tables made once per
// process: one for the bytes 0x80..0xFF standing alone, one for each lead byte 0x81..0xFE with
// each following byte. Decoding from the tables gives exactly what iconv gives, without the cost
// of an iconv call for every comment of the library. 0 marks "no character".
class Cp936Table {
  public:
    Cp936Table() {
        iconv_t cd = iconv_open("WCHAR_T", "CP936");
        if (cd == kInvalid)
            throw std::runtime_error("This system's iconv cannot decode code page 936 (GBK).");
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char in[1] = {char(byte)};
            single_[byte - 0x80] = decodeOne(cd, in, 1);
        }
        for (int lead = kFirstLead; lead <= kLastLead; ++lead)
            fillLeadRow(cd, lead);
        iconv_close(cd);
    }

    // The character of the two bytes lead, trail, or 0.
    char16_t pair(unsigned char lead, unsigned char trail) const {
        return pair_[lead * 256 + trail];
    }
    // The character of the byte 0x80..0xFF standing alone, or 0.
    char16_t single(unsigned char byte) const { return single_[byte - 0x80]; }

  private:
    static constexpr int kFirstLead = 0x81;
    static constexpr int kLastLead = 0xFE;

    // The one character that exactly these bytes decode to, or 0.
    static char16_t decodeOne(iconv_t cd, const char* bytes, size_t size) {
        wchar_t out[4];
        char* in = const_cast<char*>(bytes);
        size_t inLeft = size;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const size_t produced = (sizeof out - outLeft) / sizeof(wchar_t);
        if (result == static_cast<size_t>(-1) || inLeft != 0 || produced != 1) return 0;
        return usable(static_cast<char32_t>(out[0]));
    }

    // Decodes every pair of one lead byte with one iconv call per run of valid pairs. The pairs
    // stand back to back, so an error always stops at the start of a pair, which is marked as
    // no character and stepped over. Bytes outside 0x40..0xFE never follow a lead byte.
    void fillLeadRow(iconv_t cd, int lead) {
        constexpr int kFirstTrail = 0x40;
        constexpr size_t kTrails = 0xFE - kFirstTrail + 1;
        char pairs[2 * kTrails];
        for (size_t k = 0; k < kTrails; ++k) {
            pairs[2 * k] = char(lead);
            pairs[2 * k + 1] = char(kFirstTrail + int(k));
        }
        char16_t* row = &pair_[lead * 256 + kFirstTrail];
        wchar_t out[kTrails];
        size_t next = 0; // the pair iconv goes on with
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        while (next < kTrails) {
            char* in = pairs + 2 * next;
            size_t inLeft = 2 * (kTrails - next);
            char* outPtr = reinterpret_cast<char*>(out);
            size_t outLeft = sizeof out;
            const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
            const size_t consumed = size_t(in - (pairs + 2 * next));
            const size_t produced = (sizeof out - outLeft) / sizeof(wchar_t);
            if (consumed % 2 != 0 || produced != consumed / 2) {
                // Not one character per pair: decode this row pair by pair instead.
                for (size_t k = 0; k < kTrails; ++k)
                    row[k] = decodeOne(cd, pairs + 2 * k, 2);
                return;
            }
            for (size_t k = 0; k < produced; ++k)
                row[next + k] = usable(static_cast<char32_t>(out[k]));
            next += produced;
            if (result != static_cast<size_t>(-1)) break;
            row[next++] = 0;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }

    static char16_t usable(char32_t cp) {
        return cp >= 0x80 && cp < 0x10000 && !(cp >= 0xD800 && cp <= 0xDFFF) ? char16_t(cp) : 0;
    }

    char16_t single_[0x80] = {};
    char16_t pair_[256 * 256] = {}; // rows of the bytes that lead no pair stay 0
};

const Cp936Table& cp936Table() {
    static const Cp936Table table;
    return table;
}

} // namespace

std::u16string cp936ToUtf16(std::string_view text) {
    std::u16string out(text.size(), u'\0');
    char16_t* next = out.data();
    size_t i = 0;
    // Plain ASCII needs no table.
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        *next++ = static_cast<unsigned char>(text[i++]);
    if (i < text.size()) {
        const Cp936Table& table = cp936Table();
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const size_t size = text.size();
        while (i < size) {
            const unsigned char byte = bytes[i];
            if (byte < 0x80) {
                *next++ = byte;
                ++i;
                continue;
            }
            if (i + 1 < size) {
                if (const char16_t unit = table.pair(byte, bytes[i + 1])) {
                    *next++ = unit;
                    i += 2;
                    continue;
                }
            }
            // A byte that leads no pair here: a character alone, or no character at all.
            const char16_t unit = table.single(byte);
            *next++ = unit ? unit : kReplacement;
            ++i;
        }
    }
    out.resize(size_t(next - out.data()));
    return out;
}

bool isCp936Text(std::string_view text) {
    // GB18030 differs from code page 936 only in the byte 0x80 and in its four-byte sequences,
    // whose second byte is a digit; both are looked for without the table. (A pair in a
    // user-defined area of code page 936 shows as U+FFFD either way but for GB18030's private
    // use characters, which no font draws.)
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        const unsigned char byte = bytes[i];
        if (byte < 0x80) continue;
        if (byte == 0x80 || i + 1 >= size) return false;
        const unsigned char trail = bytes[i + 1];
        if (trail >= '0' && trail <= '9') return false;
        ++i;
    }
    return true;
}

bool cp936ToUtf8Exactly(std::string_view text, std::string& out) {
    out.resize(text.size() * 3 / 2 + 4); // a pair of bytes makes at most three
    char* to = out.data();
    const Cp936Table& table = cp936Table();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char byte = bytes[i];
        if (byte < 0x80) {
            // A run of ASCII goes over as it is.
            size_t end = i + 1;
            while (end < size && bytes[end] < 0x80)
                ++end;
            const size_t used = size_t(to - out.data());
            if (used + (end - i) + 4 > out.size()) {
                out.resize(std::max(out.size() * 2, used + (end - i) + 4));
                to = out.data() + used;
            }
            std::memcpy(to, bytes + i, end - i);
            to += end - i;
            i = end;
            continue;
        }
        const char16_t unit = i + 1 < size ? table.pair(byte, bytes[i + 1]) : 0;
        // A lone byte, or one that leads no pair: the callers decode such text the slow way.
        if (unit == 0 || byte == 0x80) return false;
        if (size_t(to - out.data()) + 4 > out.size()) {
            const size_t used = size_t(to - out.data());
            out.resize(out.size() * 2);
            to = out.data() + used;
        }
        if (unit < 0x800) {
            *to++ = char(0xC0 | (unit >> 6));
            *to++ = char(0x80 | (unit & 0x3F));
        } else {
            *to++ = char(0xE0 | (unit >> 12));
            *to++ = char(0x80 | ((unit >> 6) & 0x3F));
            *to++ = char(0x80 | (unit & 0x3F));
        }
        i += 2;
    }
    out.resize(size_t(to - out.data()));
    return true;
}

std::string cp936ToUtf8(std::string_view text) {
    return utf16ToUtf8(cp936ToUtf16(text));
}

std::string utf16ToUtf8(std::u16string_view text) {
    // Written into room for the longest result (three bytes a unit), then cut to size: a
    // library's megabytes of comments are not appended byte by byte.
    std::string out(text.size() * 3, '\0');
    char* to = out.data();
    const auto put = [&to](char32_t cp) {
        if (cp < 0x80) {
            *to++ = char(cp);
        } else if (cp < 0x800) {
            *to++ = char(0xC0 | (cp >> 6));
            *to++ = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *to++ = char(0xE0 | (cp >> 12));
            *to++ = char(0x80 | ((cp >> 6) & 0x3F));
            *to++ = char(0x80 | (cp & 0x3F));
        } else {
            *to++ = char(0xF0 | (cp >> 18));
            *to++ = char(0x80 | ((cp >> 12) & 0x3F));
            *to++ = char(0x80 | ((cp >> 6) & 0x3F));
            *to++ = char(0x80 | (cp & 0x3F));
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A pair: four bytes for two units.
            put(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            put(kReplacement);
        } else {
            put(unit);
        }
    }
    out.resize(size_t(to - out.data()));
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int32_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        bool valid = length > 0 && i + size_t(length) <= text.size();
        for (int32_t k = 1; valid && k < length; ++k) {
            const auto trail = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((trail & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (trail & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no characters.
        if (valid && ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                      (length == 4 && (code < 0x10000 || code > 0x10FFFF))))
            valid = false;
        if (!valid) {
            out += char16_t(0xFFFD);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
        i += size_t(length);
    }
    return out;
}

} // namespace malvoren
