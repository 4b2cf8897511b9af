// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextEncoding.h"

#include "CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <random>
#include <sstream>

namespace malvoren {
namespace {

// The tests that loop over the encodings take them from here, so a new enumerator is covered by
// them once it is added to this list.
constexpr Encoding kAllEncodings[] = {
    Encoding::Utf8,    Encoding::Gb18030, Encoding::Big5,   Encoding::ShiftJis,
    Encoding::EucKr,   Encoding::EucJp,   Encoding::Latin1, Encoding::Windows1252,
    Encoding::Utf16Le, Encoding::Utf16Be,
};

// U+FFFD, the replacement character, as its three UTF-8 bytes.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Searching on from one byte past a hit cannot count it twice, since 0xEF occurs only at the start
// of the sequence.
std::size_t replacementsIn(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find(kReplacement); at != std::string_view::npos;
         at = text.find(kReplacement, at + 1))
        ++count;
    return count;
}

// Binary mode keeps line ends and other bytes as they are on disk. A file that cannot be opened
// gives an empty string, not an error, so callers that need the file must check for that.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(TextEncoding, EveryEncodingHasANameThisSystemsIconvOpens) {
    for (const Encoding encoding : kAllEncodings) {
        // iconv_open needs a terminated C string, which a copy in a std::string provides.
        const std::string name(iconvName(encoding));
        SCOPED_TRACE(name);
        EXPECT_FALSE(displayName(encoding).empty());
        const iconv_t cd = iconv_open("UTF-8", name.c_str());
        // iconv_open reports failure as -1 cast to iconv_t, not as null. The ASSERT also keeps
        // that value from reaching iconv_close.
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        iconv_close(cd);
    }
}

// The accepted rows show that case, surrounding spaces, hyphens and underscores make no
// difference. Several names share one reader: ASCII is read as UTF-8, and GB2312 and GBK as
// GB18030, which extends them. What is left must match as a whole, so "GB2312x" and "utf" are
// unknown, and a NUL at the end is not ignored.
TEST(TextEncoding, LabelsInTheirUsualSpellingsNameOneEncoding) {
    const struct {
        std::string_view label;
        std::optional<Encoding> expected;
    } cases[] = {
        {"UTF-8", Encoding::Utf8},
        {"utf8", Encoding::Utf8},
        {" Utf-8 ", Encoding::Utf8},
        {"US-ASCII", Encoding::Utf8},
        {"ascii", Encoding::Utf8},
        {"GB2312", Encoding::Gb18030},
        {"gb-2312", Encoding::Gb18030},
        {"gb2312", Encoding::Gb18030},
        {"GBK", Encoding::Gb18030},
        {"CP936", Encoding::Gb18030},
        {"GB18030", Encoding::Gb18030},
        {"EUC-CN", Encoding::Gb18030},
        {"Big5", Encoding::Big5},
        {"big5-hkscs", Encoding::Big5},
        {"Shift_JIS", Encoding::ShiftJis},
        {"SJIS", Encoding::ShiftJis},
        {"Shift-JIS", Encoding::ShiftJis},
        {"CP932", Encoding::ShiftJis},
        {"EUC-KR", Encoding::EucKr},
        {"KS_C_5601-1987", Encoding::EucKr},
        {"CP949", Encoding::EucKr},
        {"EUC-JP", Encoding::EucJp},
        {"ISO-8859-1", Encoding::Latin1},
        {"Latin1", Encoding::Latin1},
        {"latin-1", Encoding::Latin1},
        {"windows-1252", Encoding::Windows1252},
        {"UTF-16LE", Encoding::Utf16Le},
        {"UTF16BE", Encoding::Utf16Be},
        // Unknown, empty, or known only as a prefix of the name.
        {"", std::nullopt},
        {"UTF-7", std::nullopt},
        {"UTF-16", std::nullopt},
        {"utf", std::nullopt},
        {"GB2312x", std::nullopt},
        {"Klingon", std::nullopt},
        {std::string_view("utf-8\0", 6), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label));
        EXPECT_EQ(encodingFromLabel(c.label), c.expected);
    }
    // Length alone must neither reject a label nor slow it down badly: 100000 hyphens drop out and
    // leave "utf8", while as many letters match nothing.
    EXPECT_EQ(encodingFromLabel(std::string(100000, '-') + "utf8"), Encoding::Utf8);
    EXPECT_EQ(encodingFromLabel(std::string(100000, 'u')), std::nullopt);
}

// Words in each encoding, checked with iconv on the command line.
struct Sample {
    // Both expected forms are written out by hand, so the two decoders are checked independently.
    // A bytes value that contains NUL needs its length given, because a view made from the pointer
    // alone would end there.
    const char* what;
    std::string_view bytes;
    Encoding encoding;
    std::string_view utf8;
    std::u16string_view utf16;
};
// The GB18030 four-byte row can be worked out: (0x95-0x90)*10+2 is 52, 52*126+1 is 6553, 6553*10+6
// is 65536, and adding 0x10000 gives U+20000. In the UTF-16 rows D83D DE00 is 0x10000 + 0x3D*0x400
// + 0x200, which is U+1F600. Byte order marks are consumed and do not appear in the expected text.
// Byte 0x80 tells Latin-1, a control character, from Windows-1252, the euro sign.
const Sample kSamples[] = {
    {"GB2312", "\xCE\xA7\xC6\xE5", Encoding::Gb18030, "围棋", u"围棋"},
    {"GB18030 four bytes", "a\x95\x32\x82\x36", Encoding::Gb18030, "a\xF0\xA0\x80\x80",
     u"a\U00020000"},
    {"UTF-8", "\xE5\x9B\xB4\xE6\xA3\x8B", Encoding::Utf8, "围棋", u"围棋"},
    {"UTF-8 with its mark", "\xEF\xBB\xBF(;C[\xE5\x9B\xB4])", Encoding::Utf8, "(;C[围])",
     u"(;C[围])"},
    {"Big5", "\xB3\xF2\xB4\xD1", Encoding::Big5, "圍棋", u"圍棋"},
    {"Shift_JIS", "\x88\xCD\x8C\xE9", Encoding::ShiftJis, "囲碁", u"囲碁"},
    {"Shift_JIS backslash and tilde", "\\]~", Encoding::ShiftJis, "\\]~", u"\\]~"},
    {"Shift_JIS trail byte 0x5C", "\x83\x5C", Encoding::ShiftJis, "ソ", u"ソ"},
    {"EUC-KR", "\xB9\xD9\xB5\xCF", Encoding::EucKr, "바둑", u"바둑"},
    {"EUC-KR extended", "\x8C\x63", Encoding::EucKr, "똠", u"똠"},
    {"EUC-JP", "\xB0\xCF\xB8\xEB", Encoding::EucJp, "囲碁", u"囲碁"},
    {"Latin-1", "caf\xE9", Encoding::Latin1, "café", u"café"},
    {"Latin-1 C1 control", "\x80", Encoding::Latin1, "\xC2\x80", u"\u0080"},
    {"Windows-1252", "\x80\xE9", Encoding::Windows1252, "€é", u"€é"},
    {"UTF-16LE", std::string_view("\xFF\xFE\xF4\x56\xCB\x68", 6), Encoding::Utf16Le, "围棋",
     u"围棋"},
    {"UTF-16LE without mark", std::string_view("(\0\x3D\xD8\x00\xDE", 6), Encoding::Utf16Le,
     "(\xF0\x9F\x98\x80", u"(\U0001F600"},
    {"UTF-16BE", std::string_view("\xFE\xFF\x56\xF4\x68\xCB\xD8\x3D\xDE\x00", 10),
     Encoding::Utf16Be, "围棋\xF0\x9F\x98\x80", u"围棋\U0001F600"},
    {"empty", "", Encoding::Gb18030, "", u""},
};

TEST(TextEncoding, DecodesEachEncodingsWordsToUtf8AndUtf16) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.what);
        EXPECT_EQ(decodeToUtf8(sample.bytes, sample.encoding), sample.utf8);
        EXPECT_EQ(decodeToUtf16(sample.bytes, sample.encoding), sample.utf16);
        // Dropping a byte order mark does not count as a fault, and empty input is clean.
        EXPECT_TRUE(decodesCleanly(sample.bytes, sample.encoding));
    }
}

// Each byte that starts no character is one U+FFFD; a character cut short by the end is one.
TEST(TextEncoding, ReplacesBadBytesAndCharactersCutShortAndGoesOn) {
    // Take E5 9B. At the end of the text it is a character cut short and gives one U+FFFD. Before
    // 'a' it gives two: E5 starts no complete character, reading resumes one byte later, and 9B
    // starts none either. The 'a' itself survives, as does a ']' after a lone lead byte, so a
    // fault cannot swallow SGF syntax. Some literals are split in two because a following 'a' or
    // 'b' would be read as another digit of the hex escape.
    const struct {
        const char* what;
        std::string_view bytes;
        Encoding encoding;
        std::string_view utf8;
    } cases[] = {
        {"UTF-8 stray byte",
         "a\xFF"
         "b",
         Encoding::Utf8, "a\uFFFDb"},
        {"UTF-8 cut short at the end", "a\xE5\x9B", Encoding::Utf8, "a\uFFFD"},
        {"UTF-8 cut short inside",
         "\xE5\x9B"
         "a",
         Encoding::Utf8, "\uFFFD\uFFFDa"},
        {"UTF-8 overlong", "\xC0\xAF", Encoding::Utf8, "\uFFFD\uFFFD"},
        {"UTF-8 surrogate", "\xED\xA0\x80", Encoding::Utf8, "\uFFFD\uFFFD\uFFFD"},
        {"UTF-8 beyond U+10FFFF", "\xF4\x90\x80\x80", Encoding::Utf8, "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"UTF-8 old five-byte form", "\xF8\x88\x80\x80\x80", Encoding::Utf8,
         "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"GB18030 lead byte alone", "\x81", Encoding::Gb18030, "\uFFFD"},
        {"GB18030 lead byte before ASCII", "\xCE ]", Encoding::Gb18030, "\uFFFD ]"},
        {"GB18030 four bytes cut short", "\xCE\xA7\x95\x32\x82", Encoding::Gb18030, "围\uFFFD"},
        {"GB18030 byte 0xFF", "\xFF\xCE\xA7", Encoding::Gb18030, "\uFFFD围"},
        {"Big5 cut short", "\xB3\xF2\xB4", Encoding::Big5, "圍\uFFFD"},
        {"Shift_JIS unassigned byte", "\xA0\x88\xCD", Encoding::ShiftJis, "\uFFFD囲"},
        {"EUC-KR cut short", "\xB9\xD9\xB5", Encoding::EucKr, "바\uFFFD"},
        {"EUC-JP lead byte before ASCII",
         "\xB0"
         "a",
         Encoding::EucJp, "\uFFFDa"},
        {"Windows-1252 unassigned byte",
         "a\x81"
         "b",
         Encoding::Windows1252, "a\uFFFDb"},
        {"UTF-16LE odd byte at the end", std::string_view("a\0b", 3), Encoding::Utf16Le, "a\uFFFD"},
        {"UTF-16LE lone low surrogate",
         std::string_view("\x00\xDC"
                          "a\0",
                          4),
         Encoding::Utf16Le, "\uFFFDa"},
        {"UTF-16LE high surrogate at the end", std::string_view("a\0\x3D\xD8", 4),
         Encoding::Utf16Le, "a\uFFFD"},
        {"UTF-16BE high surrogate before a letter", std::string_view("\xD8\x3D\0a", 4),
         Encoding::Utf16Be, "\uFFFDa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeToUtf8(c.bytes, c.encoding), c.utf8);
        // decodesCleanly has to agree with the decoder: one replacement anywhere is enough to make
        // it false.
        EXPECT_FALSE(decodesCleanly(c.bytes, c.encoding));
    }
}

// Every surrogate in its pair: the text is valid Unicode.
bool isValidUtf16(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Pairs are stepped over as a whole below, so a low surrogate met here has no high one
        // before it.
        if (text[i] >= 0xDC00 && text[i] <= 0xDFFF) return false;
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF) {
            // The test for the end comes first, so that text[i + 1] is not read past the last
            // unit.
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            // Skips the low half just accepted; otherwise the next round would reject it as a lone
            // one.
            ++i;
        }
    }
    return true;
}

// Well-formed UTF-8 as the Unicode standard's table of byte sequences has it.
bool isWellFormedUtf8(std::string_view text) {
    // char may be signed, and then 0xE5 would compare as a negative number.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = bytes[i];
        std::size_t size = 0;
        // Narrowing the second byte excludes what the lead byte alone cannot. E0 needs at least A0
        // and F0 at least 90, or the form is overlong; ED allows at most 9F, or it encodes a
        // surrogate; F4 allows at most 8F, or it passes U+10FFFF. ED A0 80 therefore fails at its
        // second byte.
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (b < 0x80)
            size = 1;
        else if (b >= 0xC2 && b <= 0xDF)
            size = 2;
        else if (b >= 0xE0 && b <= 0xEF)
            size = 3, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
        else if (b >= 0xF0 && b <= 0xF4)
            size = 4, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
        else
            return false;
        // Has to come before the loop below, which reads up to bytes[i + size - 1].
        if (i + size > text.size()) return false;
        for (std::size_t k = 1; k < size; ++k) {
            // Just the second byte has a special range; later ones may be anything from 80 to BF.
            const unsigned char lowK = k == 1 ? low : 0x80, highK = k == 1 ? high : 0xBF;
            if (bytes[i + k] < lowK || bytes[i + k] > highK) return false;
        }
        i += size;
    }
    return true;
}

// Whatever the bytes, decoding ends with valid Unicode that holds U+FFFD exactly where it found
// a fault.
TEST(TextEncoding, DecodesRandomBytesInEveryEncodingToValidText) {
    std::mt19937 random(18030);
    std::uniform_int_distribution<int> byte(1, 255); // no NUL, so clean means no U+FFFD
    for (const Encoding encoding : kAllEncodings) {
        SCOPED_TRACE(std::string(displayName(encoding)));
        for (int round = 0; round < 300; ++round) {
            std::string bytes;
            // Lengths run from 0 to 49, each met six times per encoding, so empty input and
            // characters cut off at the end are both included.
            for (int i = 0; i < round % 50; ++i)
                bytes += static_cast<char>(byte(random));
            const std::u16string utf16 = decodeToUtf16(bytes, encoding);
            // Checked before the conversion below, which is then given valid UTF-16 to work on.
            ASSERT_TRUE(isValidUtf16(utf16)) << round;
            // Ties the two decoders together: they must replace the same bytes and go on at the
            // same place.
            ASSERT_EQ(decodeToUtf8(bytes, encoding), utf16ToUtf8(utf16)) << round;
            // Random bytes hold no U+FFFD of their own in these encodings but UTF-8 and UTF-16.
            if (encoding != Encoding::Utf8 && encoding != Encoding::Utf16Le &&
                encoding != Encoding::Utf16Be) {
                // UTF-8 and UTF-16 are left out because there the bytes can spell U+FFFD
                // themselves, which is a proper character and no fault.
                ASSERT_EQ(decodesCleanly(bytes, encoding),
                          utf16.find(u'\uFFFD') == std::u16string::npos)
                    << round;
            }
        }
    }
}

// glibc's own UTF-8 reader lets old five- and six-byte forms and code points beyond U+10FFFF
// through; UTF-8 text must be exactly what the standard calls well-formed.
TEST(TextEncoding, ReadsUtf8CleanlyExactlyWhenItIsWellFormed) {
    std::mt19937 random(8);
    // Mostly continuation bytes, so that many short strings are well-formed.
    const struct {
        // A group is drawn first and then a byte within it, so the weight of a range is the number
        // of its entries, not its width: four of the ten entries are continuation bytes. The lead
        // ranges include C0, C1 and F5 to FF, which are not allowed in well-formed text.
        int first, last;
    } groups[] = {{0x20, 0x7E}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF},
                  {0xC0, 0xDF}, {0xE0, 0xEF}, {0xE0, 0xEF}, {0xF0, 0xFF}, {0xF0, 0xFF}};
    std::uniform_int_distribution<std::size_t> group(0, std::size(groups) - 1);
    int wellFormed = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // From none to eight bytes, enough for two four-byte characters in a row.
        for (int i = 0; i < round % 9; ++i) {
            const auto& g = groups[group(random)];
            bytes += static_cast<char>(std::uniform_int_distribution<int>(g.first, g.last)(random));
        }
        const bool expected = isWellFormedUtf8(bytes);
        wellFormed += expected;
        // The raw bytes may not be printable, so a failure shows them escaped.
        ASSERT_EQ(decodesCleanly(bytes, Encoding::Utf8), expected) << testing::PrintToString(bytes);
        if (expected) {
            // Well-formed text has to come through byte for byte, not merely without a
            // replacement.
            ASSERT_EQ(decodeToUtf8(bytes, Encoding::Utf8), bytes);
        }
    }
    EXPECT_GT(wellFormed, 1000);
}

TEST(TextEncoding, LongRunsOfBadBytesGiveOneReplacementEach) {
    // 0xFF starts no character in the encodings listed below. Latin-1 and Windows-1252 are absent
    // because they read it as a letter. The length also makes a decoder whose cost per fault grows
    // with the text noticeable.
    const std::string bad(200000, '\xFF');
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Gb18030, Encoding::Big5,
                                    Encoding::ShiftJis, Encoding::EucKr, Encoding::EucJp}) {
        SCOPED_TRACE(std::string(displayName(encoding)));
        EXPECT_EQ(replacementsIn(decodeToUtf8(bad, encoding)), bad.size());
    }
    // Lone low surrogates, one code unit each.
    std::string lowSurrogates;
    // 0xDC00 in little-endian order. The length 2 is needed because the first byte is NUL.
    for (int i = 0; i < 100000; ++i)
        lowSurrogates += std::string_view("\x00\xDC", 2);
    EXPECT_EQ(decodeToUtf16(lowSurrogates, Encoding::Utf16Le), std::u16string(100000, u'\uFFFD'));
}

// The library has always been read as code page 936: GB18030 must read every GBK character
// the same way.
TEST(TextEncoding, Gb18030ReadsGbkTextAsTheCodePage936DecoderDoes) {
    std::mt19937 random(936);
    // The ranges cover the GBK lead and trail bytes but also pairs that stand for no character,
    // such as those with trail byte 0x7F.
    std::uniform_int_distribution<int> lead(0x81, 0xFE);
    std::uniform_int_distribution<int> trail(0x40, 0xFE);
    int compared = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = "C[";
        for (int i = 0; i < 20; ++i) {
            text += static_cast<char>(lead(random));
            text += static_cast<char>(trail(random));
        }
        // Texts that the code page 936 decoder cannot read in full are passed over, as the two
        // readers need to agree only on characters it knows. One bad pair among the twenty drops
        // the whole text.
        if (cp936ToUtf16(text).find(u'\uFFFD') != std::u16string::npos) continue;
        ++compared;
        ASSERT_EQ(decodeToUtf16(text, Encoding::Gb18030), cp936ToUtf16(text)) << round;
    }
    // Without this, a run in which each text was passed over would succeed with nothing compared.
    EXPECT_GT(compared, 100);

    // The path is taken from this source file, so it works only where the source tree is still in
    // place. If the library is missing the test is reported as skipped, though the random
    // comparison above has run by then.
    const auto shipped = std::filesystem::path(__FILE__).parent_path() / "../../data/tomulin.sgf";
    if (!std::filesystem::exists(shipped)) GTEST_SKIP() << shipped << " is missing";
    const std::string library = readFile(shipped);
    // The same two steps as for any file: look for a label in the raw bytes, then let detection
    // weigh it against marks and content.
    const EncodingGuess guess = detectEncoding(library, findCharsetLabel(library));
    EXPECT_EQ(guess.encoding, Encoding::Gb18030);
    EXPECT_TRUE(decodesCleanly(library, guess.encoding));
    EXPECT_EQ(decodeToUtf16(library, guess.encoding), cp936ToUtf16(library));
}

// The search works on undecoded bytes, as the encoding is what it is meant to find out. In the row
// with ']' inside values, "\]" does not close the C value, so the CA[ within it is plain text; in
// GN[c\\] the backslash is itself escaped and the bracket does close. Lower-case letters in an
// identifier are dropped, which turns ChArset into CA, but XCA and CAT are other properties. A
// bracket in prose before the tree is not taken for its start, even though a root may lack its
// ';'.
TEST(TextEncoding, FindsTheCharsetLabelOfTheFirstRootNodeOnly) {
    const struct {
        const char* what;
        std::string_view sgf;
        std::string_view label;
    } cases[] = {
        {"plain", "(;GM[1]CA[UTF-8]SZ[19];B[pd])", "UTF-8"},
        {"white space around", "\xEF\xBB\xBF (\n ; FF[4] CA [ gb2312 ]\n;B[pd])", "gb2312"},
        {"first of a list", "(;CA[Big5][UTF-8])", "Big5"},
        {"after values holding ] ; ( CA[", "(;C[a\\]b;(CA[x\\]]GN[c\\\\]CA[EUC-KR])", "EUC-KR"},
        {"after a multibyte text", "(;PB[\xCE\xA7\xC6\xE5]CA[GB2312]PW[x])", "GB2312"},
        {"old lower-case identifier", "(;ChArset[SJIS])", "SJIS"},
        {"root without ';'", "(\r\nGN[x]\r\nCA[SJIS];B[pd])", "SJIS"},
        {"text before the tree", "Free (at your option); see COPYING.\n(;CA[UTF-8])", "UTF-8"},
        // A Shift_JIS character whose second byte is '\' ends the value before a property.
        {"Shift_JIS '\\' before ']'", "(;PB[\x83\x5C]CA[Shift_JIS])", "Shift_JIS"},
        {"escaped ']' after a non-ASCII character", "(;C[\xC3\xA9\\] more]CA[UTF-8])", "UTF-8"},
        {"in the second node", "(;GM[1];CA[UTF-8])", ""},
        {"in a later tree", "(;GM[1])(;CA[UTF-8])", ""},
        {"in a variation", "(;GM[1](;CA[UTF-8]))", ""},
        {"other identifiers", "(;XCA[a]CAT[b]ACA[c])", ""},
        {"no tree", "CA[UTF-8]", ""},
        {"value never closed", "(;C[abc CA[UTF-8]", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty label stands for both no tree and no CA in the root, so callers cannot tell the
        // two apart.
        EXPECT_EQ(findCharsetLabel(c.sgf), c.label);
    }
}

// The label is passed in directly, which tests the order of precedence apart from the search for
// it. A UTF-16 label without a mark is disregarded, since a label legible as single bytes cannot
// come from UTF-16 text. Valid UTF-8 is reported as a guess only if it holds something beyond
// ASCII; plain ASCII falls to the default, as does a mark of just two bytes.
TEST(TextEncoding, DetectsByMarkThenLabelThenUtf8ThenGb18030) {
    const struct {
        const char* what;
        std::string_view bytes;
        std::string_view label;
        Encoding encoding;
        EncodingSource source;
    } cases[] = {
        {"UTF-8 mark over a label", "\xEF\xBB\xBF(;C[\xCE\xA7])", "GB2312", Encoding::Utf8,
         EncodingSource::ByteOrderMark},
        {"UTF-16LE mark", std::string_view("\xFF\xFE(\0;\0", 6), "", Encoding::Utf16Le,
         EncodingSource::ByteOrderMark},
        {"UTF-16BE mark", std::string_view("\xFE\xFF\0(\0;", 6), "UTF-8", Encoding::Utf16Be,
         EncodingSource::ByteOrderMark},
        {"label over valid UTF-8", "(;C[\xE5\x9B\xB4])", "Big5", Encoding::Big5,
         EncodingSource::CharsetProperty},
        {"label over ASCII", "(;C[go])", "EUC-KR", Encoding::EucKr,
         EncodingSource::CharsetProperty},
        {"UTF-16 label without a mark", "(;C[\xE5\x9B\xB4])", "UTF-16LE", Encoding::Utf8,
         EncodingSource::Utf8Guess},
        {"unknown label, UTF-8 text", "(;C[\xE5\x9B\xB4])", "x-mac-roman", Encoding::Utf8,
         EncodingSource::Utf8Guess},
        {"no label, GB2312 text", "(;C[\xCE\xA7\xC6\xE5])", "", Encoding::Gb18030,
         EncodingSource::Default},
        {"no label, ASCII", "(;C[go])", "", Encoding::Gb18030, EncodingSource::Default},
        {"no label, UTF-16LE without its mark", std::string_view("(\0;\0C\0[\0", 8), "",
         Encoding::Gb18030, EncodingSource::Default},
        {"mark cut short", "\xEF\xBB", "", Encoding::Gb18030, EncodingSource::Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EncodingGuess guess = detectEncoding(c.bytes, c.label);
        EXPECT_EQ(guess.encoding, c.encoding);
        // The source is checked as well, because the same encoding can be reached in different
        // ways: UTF-8 by its mark or by a guess, for example.
        EXPECT_EQ(guess.source, c.source);
    }
}

// What the caller needs to say "cannot decode": the guess stands, but decoding is not clean.
TEST(TextEncoding, TellsWhenTheChosenEncodingDoesNotFitTheBytes) {
    // The label claims UTF-8, but the text is GB2312. A label outranks the content, so detection
    // follows it, and only decodesCleanly reveals the mismatch.
    const std::string_view gb2312 = "(;CA[UTF-8]C[\xCE\xA7\xC6\xE5])";
    const EncodingGuess mislabelled = detectEncoding(gb2312, findCharsetLabel(gb2312));
    ASSERT_EQ(mislabelled.encoding, Encoding::Utf8);
    EXPECT_FALSE(decodesCleanly(gb2312, mislabelled.encoding));
    // 0xCE 0xA7 happens to be a UTF-8 character; 0xC6 0xE5 is none.
    EXPECT_EQ(decodeToUtf8(gb2312, mislabelled.encoding), "(;CA[UTF-8]C[\xCE\xA7\uFFFD\uFFFD])");
    // The very same bytes are clean under the right encoding, so a caller can try another one and
    // ask again.
    EXPECT_TRUE(decodesCleanly(gb2312, Encoding::Gb18030));

    // UTF-16 without its mark: NUL characters, whichever single-byte family reads it.
    const std::string_view utf16 = std::string_view("(\0;\0C\0[\0\x34\x56]\0)\0", 14);
    const EncodingGuess unmarked = detectEncoding(utf16, findCharsetLabel(utf16));
    // A NUL makes a text unclean even where the bytes around it decode, which is what exposes
    // UTF-16 read byte by byte. Read as UTF-16LE, the zero bytes are halves of ordinary units and
    // no NUL character remains.
    EXPECT_FALSE(decodesCleanly(utf16, unmarked.encoding));
    EXPECT_FALSE(decodesCleanly(utf16, Encoding::Utf8));
    EXPECT_TRUE(decodesCleanly(utf16, Encoding::Utf16Le));
}

class RealWorldEncoding : public testing::Test {
  protected:
    // Skipping in SetUp keeps the test body from running, so a checkout without these files
    // reports skipped tests rather than failures.
    void SetUp() override {
        if (!std::filesystem::is_directory(MALVOREN_REALWORLD_DIR))
            GTEST_SKIP() << MALVOREN_REALWORLD_DIR << " is missing";
    }
    // A missing file comes back empty, which is why the tests assert that the bytes are not empty
    // before they use them.
    static std::string read(const char* name) {
        return readFile(std::filesystem::path(MALVOREN_REALWORLD_DIR) / name);
    }
};

TEST_F(RealWorldEncoding, DetectsAndDecodesEachFileCleanly) {
    // The rows cover a mark, a label and the default. In the UTF-16LE file the mark decides, and
    // its CA property can be found only after decoding.
    const struct {
        const char* file;
        Encoding encoding;
        EncodingSource source;
        std::string_view contains; // UTF-8
    } cases[] = {
        {"sabaki_utf8bom.sgf", Encoding::Utf8, EncodingSource::ByteOrderMark, "(\n  ;GM[1]"},
        {"sabaki_utf16le.sgf", Encoding::Utf16Le, EncodingSource::ByteOrderMark, "CA[UTF16LE]"},
        {"sabaki_chinese_gb2312.sgf", Encoding::Gb18030, EncodingSource::CharsetProperty,
         "C[围棋 is fun]"},
        {"sabaki_complex.sgf", Encoding::Utf8, EncodingSource::CharsetProperty, "CA[UTF-8]"},
        {"pachi_joseki_44.sgf", Encoding::Utf8, EncodingSource::CharsetProperty, "CA[UTF-8]"},
        {"gnugo_hoshi_keima.sgf", Encoding::Gb18030, EncodingSource::Default, "(;GM[1]FF[3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = read(c.file);
        ASSERT_FALSE(bytes.empty());
        // Label search, detection, the clean check and decoding run in the order a loader needs
        // them, each on the original bytes.
        const EncodingGuess guess = detectEncoding(bytes, findCharsetLabel(bytes));
        EXPECT_EQ(guess.encoding, c.encoding);
        EXPECT_EQ(guess.source, c.source);
        EXPECT_TRUE(decodesCleanly(bytes, guess.encoding));
        const std::string text = decodeToUtf8(bytes, guess.encoding);
        // Looking for a known piece of text catches an encoding that decodes without faults but to
        // the wrong characters.
        EXPECT_NE(text.find(c.contains), std::string::npos);
        EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF"); // the mark is not text
    }
}

// A Shift_JIS file without CA reads as the default; labelled, it reads right.
TEST_F(RealWorldEncoding, ReadsTheUnlabelledShiftJisFileOnceLabelled) {
    const std::string bytes = read("sabaki_nihon-kiin.sgf");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(findCharsetLabel(bytes), "");
    // The default is reached only because the bytes are not valid UTF-8; otherwise the guess would
    // have come first.
    EXPECT_EQ(detectEncoding(bytes, "").encoding, Encoding::Gb18030);
    // Passing the label by hand has the same effect as a CA property in the file: it outranks both
    // the UTF-8 guess and the default.
    const EncodingGuess labelled = detectEncoding(bytes, "Shift_JIS");
    ASSERT_EQ(labelled.encoding, Encoding::ShiftJis);
    EXPECT_TRUE(decodesCleanly(bytes, labelled.encoding));
    EXPECT_NE(decodeToUtf8(bytes, labelled.encoding).find("PC[韓国棋院]"), std::string::npos);
}

} // namespace
} // namespace malvoren
