#include "CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace malvoren {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : static_cast<char16_t>(cp);
    } else if (cp <= 0x10FFFF) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += kReplacement;
    }
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isAscii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

} // namespace

Cp936Decoder::Cp936Decoder() : converter_(iconv_open("WCHAR_T", "CP936")) {
    if (converter_ == kInvalid)
        throw std::runtime_error("This system's iconv cannot decode code page 936 (GBK).");
}

Cp936Decoder::~Cp936Decoder() {
    iconv_close(static_cast<iconv_t>(converter_));
}

std::u16string Cp936Decoder::toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    if (isAscii(text)) {
        out.assign(text.begin(), text.end());
        return out;
    }

    // Each input byte yields at most one character, so the output buffer never runs short.
    std::vector<wchar_t> wide(text.size());
    auto cd = static_cast<iconv_t>(converter_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(wide.data());
        size_t outLeft = wide.size() * sizeof(wchar_t);
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        const size_t produced = wide.size() - outLeft / sizeof(wchar_t);
        for (size_t i = 0; i < produced; ++i)
            appendCodePoint(out, static_cast<char32_t>(wide[i]));
        if (result != static_cast<size_t>(-1)) break;
        if (error == E2BIG) continue;
        // EILSEQ or EINVAL: the byte at `in` starts no character (or a truncated one).
        // Mark it and go on with the next byte.
        out += kReplacement;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

std::u16string cp936ToUtf16(std::string_view text) {
    Cp936Decoder decoder;
    return decoder.toUtf16(text);
}

std::string cp936ToUtf8(std::string_view text) {
    return utf16ToUtf8(cp936ToUtf16(text));
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace malvoren
