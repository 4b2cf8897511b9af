// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <random>
#include <vector>

namespace malvoren {
namespace {

// The plain way: one iconv call over the whole text, U+FFFD and one byte skipped wherever iconv
// stops at a byte that starts no character or at a character cut short.
std::u16string decodeWithIconv(const std::string& text) {
    iconv_t cd = iconv_open("WCHAR_T", "CP936");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::u16string out;
    std::vector<wchar_t> wide(text.size() + 1);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(wide.data());
        size_t outLeft = wide.size() * sizeof(wchar_t);
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const size_t produced = wide.size() - outLeft / sizeof(wchar_t);
        for (size_t i = 0; i < produced; ++i)
            out += char16_t(wide[i]);
        if (result != size_t(-1)) break;
        out += u'\uFFFD';
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    return out;
}

TEST(CodePage, DecodesLikeIconvWhateverTheBytes) {
    std::mt19937 random(936);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<int> lead(0x81, 0xFE);
    std::uniform_int_distribution<int> trail(0x40, 0xFE);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = round % 40;
        for (int i = 0; i < length; ++i) {
            const int k = kind(random);
            if (k < 6) {
                text += char(lead(random));
                text += char(trail(random));
            } else if (k < 8) {
                text += char(any(random));
            } else {
                text += char('a' + k);
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(cp936ToUtf16(text), decodeWithIconv(text));
    }
}

TEST(CodePage, MarksWhatDoesNotDecode) {
    struct Case {
        const char* bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"", u""},
        {"plain ascii", u"plain ascii"},
        {"\xCD\xD1\xCF\xC8", u"脱先"},
        {"\xCD\xD1\xCF", u"脱\uFFFD"},   // a lead byte cut short at the end
        {"\xFF!", u"\uFFFD!"},           // a byte that starts nothing
        {"\xCD!\xCF\xC8", u"\uFFFD!先"}, // a lead byte before a byte that cannot follow it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(cp936ToUtf16(c.bytes), c.text);
    }
    EXPECT_EQ(cp936ToUtf8("\xCD\xD1\xCF\xC8"), "脱先");
    EXPECT_EQ(utf16ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz") << "an unpaired surrogate";
}

} // namespace
} // namespace malvoren
