// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextEncoding.h"

#include "CodePage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <iconv.h>

namespace malvoren {

namespace {

struct EncodingInfo {
    Encoding encoding;
    std::string_view displayName;
    std::string_view iconvName;
};

// In the order of the enumeration, so that an encoding indexes its own row.
constexpr EncodingInfo kEncodings[] = {
    {Encoding::Utf8, "UTF-8", "UTF-8"},
    {Encoding::Gb18030, "GB18030", "GB18030"},
    {Encoding::Big5, "Big5", "BIG5"},
    {Encoding::ShiftJis, "Shift_JIS", "CP932"},
    {Encoding::EucKr, "EUC-KR", "CP949"},
    {Encoding::EucJp, "EUC-JP", "EUC-JP"},
    {Encoding::Latin1, "ISO-8859-1", "ISO-8859-1"},
    {Encoding::Windows1252, "Windows-1252", "CP1252"},
    {Encoding::Utf16Le, "UTF-16LE", "UTF-16LE"},
    {Encoding::Utf16Be, "UTF-16BE", "UTF-16BE"},
};
constexpr std::size_t kEncodingCount = std::size(kEncodings);

constexpr bool inEnumerationOrder() {
    for (std::size_t i = 0; i < kEncodingCount; ++i)
        if (static_cast<std::size_t>(kEncodings[i].encoding) != i) return false;
    return true;
}
static_assert(inEnumerationOrder());

const EncodingInfo& infoOf(Encoding encoding) {
    return kEncodings[static_cast<std::size_t>(encoding)];
}

// Labels as encodingFromLabel() compares them: lower case, without ' ', '-', '_', '.', ':'.
struct Label {
    std::string_view name;
    Encoding encoding;
};
constexpr Label kLabels[] = {
    {"utf8", Encoding::Utf8},           {"ascii", Encoding::Utf8},
    {"usascii", Encoding::Utf8},        {"gb18030", Encoding::Gb18030},
    {"gb2312", Encoding::Gb18030},      {"gb231280", Encoding::Gb18030},
    {"csgb2312", Encoding::Gb18030},    {"euccn", Encoding::Gb18030},
    {"gbk", Encoding::Gb18030},         {"cp936", Encoding::Gb18030},
    {"ms936", Encoding::Gb18030},       {"windows936", Encoding::Gb18030},
    {"big5", Encoding::Big5},           {"csbig5", Encoding::Big5},
    {"big5hkscs", Encoding::Big5},      {"cp950", Encoding::Big5},
    {"windows950", Encoding::Big5},     {"shiftjis", Encoding::ShiftJis},
    {"sjis", Encoding::ShiftJis},       {"csshiftjis", Encoding::ShiftJis},
    {"xsjis", Encoding::ShiftJis},      {"mskanji", Encoding::ShiftJis},
    {"cp932", Encoding::ShiftJis},      {"windows31j", Encoding::ShiftJis},
    {"euckr", Encoding::EucKr},         {"cseuckr", Encoding::EucKr},
    {"ksc5601", Encoding::EucKr},       {"ksc56011987", Encoding::EucKr},
    {"cp949", Encoding::EucKr},         {"uhc", Encoding::EucKr},
    {"windows949", Encoding::EucKr},    {"eucjp", Encoding::EucJp},
    {"xeucjp", Encoding::EucJp},        {"iso88591", Encoding::Latin1},
    {"iso885911987", Encoding::Latin1}, {"isolatin1", Encoding::Latin1},
    {"latin1", Encoding::Latin1},       {"l1", Encoding::Latin1},
    {"cp819", Encoding::Latin1},        {"windows1252", Encoding::Windows1252},
    {"cp1252", Encoding::Windows1252},  {"utf16le", Encoding::Utf16Le},
    {"utf16be", Encoding::Utf16Be},
};

bool isUtf16(Encoding encoding) {
    return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
}

std::string_view byteOrderMark(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return "\xEF\xBB\xBF";
    case Encoding::Utf16Le:
        return "\xFF\xFE";
    case Encoding::Utf16Be:
        return "\xFE\xFF";
    default:
        return {};
    }
}

// iconv writes UTF-16 in this machine's byte order, straight into char16_t. UTF-16 rather than
// UTF-8 because glibc's UTF-8 output passes the old five- and six-byte forms and code points
// beyond U+10FFFF through unchanged, while its UTF-16 output refuses them.
constexpr const char* kUtf16Native =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv descriptor per encoding and thread, opened on first use and closed when the thread
// ends. A descriptor is reset before each text, so no state carries over.
class Descriptors {
  public:
    Descriptors() { opened_.fill(kUnopened); }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;
    ~Descriptors() {
        for (iconv_t cd : opened_)
            if (cd != kUnopened && cd != kFailed) iconv_close(cd);
    }

    // The descriptor for encoding, or kFailed when this system's iconv lacks it.
    iconv_t get(Encoding encoding) {
        iconv_t& cd = opened_[static_cast<std::size_t>(encoding)];
        if (cd == kUnopened) {
            const std::string from(infoOf(encoding).iconvName);
            cd = iconv_open(kUtf16Native, from.c_str());
        }
        return cd;
    }

    static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

  private:
    static inline const iconv_t kUnopened = nullptr;
    std::array<iconv_t, kEncodingCount> opened_;
};

iconv_t descriptorFor(Encoding encoding) {
    thread_local Descriptors descriptors;
    return descriptors.get(encoding);
}

// Decodes bytes (without their byte-order mark) and hands the UTF-16 text to
// sink(piece, isReplacement) in pieces of whole characters, U+FFFD standing for each fault;
// stops early when the sink returns false. Each iconv call either converts input, fills the
// buffer, or stops at a fault that is then stepped over, so the whole runs in linear time.
template <class Sink>
void decode(std::string_view bytes, Encoding encoding, Sink&& sink) {
    static constexpr char16_t kReplacement[] = {u'\uFFFD'};
    const std::u16string_view replacement(kReplacement, 1);
    const std::string_view mark = byteOrderMark(encoding);
    if (!mark.empty() && bytes.substr(0, mark.size()) == mark) bytes.remove_prefix(mark.size());

    const iconv_t cd = descriptorFor(encoding);
    if (cd == Descriptors::kFailed) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (!sink(replacement, true)) return;
        return;
    }
    // A bad UTF-16 code unit is skipped whole so that the next one stays aligned.
    const std::size_t faultSize = isUtf16(encoding) ? 2 : 1;

    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char16_t buffer[2048];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        const std::size_t produced = (sizeof buffer - outLeft) / sizeof(char16_t);
        if (produced > 0 && !sink(std::u16string_view(buffer, produced), false)) return;
        if (result != static_cast<std::size_t>(-1)) break;
        if (error == E2BIG && produced > 0) continue;
        if (!sink(replacement, true)) return;
        // EINVAL: a character cut short by the end of the text, which ends decoding.
        if (error == EINVAL) break;
        const std::size_t skip = std::min(faultSize, inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t skipSpace(std::string_view s, std::size_t i) {
    while (i < s.size() && isSpace(s[i]))
        ++i;
    return i;
}

// True when s at i holds a property identifier and the '[' of its value.
bool startsProperty(std::string_view s, std::size_t i) {
    const std::size_t start = i;
    while (i < s.size() && isLetter(s[i]))
        ++i;
    if (i == start) return false;
    i = skipSpace(s, i);
    return i < s.size() && s[i] == '[';
}

// True when s at i can only go on after the end of a value: the end of the text, a node, a
// tree's bounds or the next property.
bool endsValueBefore(std::string_view s, std::size_t i) {
    i = skipSpace(s, i);
    return i == s.size() || s[i] == ';' || s[i] == '(' || s[i] == ')' || startsProperty(s, i);
}

// The index of the ']' that closes the value opened by s[open] == '[', or npos.
std::size_t valueEnd(std::string_view s, std::size_t open) {
    for (std::size_t i = open + 1; i < s.size(); ++i) {
        if (s[i] == ']') return i;
        if (s[i] != '\\' || i + 1 == s.size()) continue;
        // In Shift_JIS, Big5 and GBK a backslash after a non-ASCII byte may be the second byte of
        // a character, not an escape: then the ']' after it closes the value when only a new
        // property or node can follow.
        if (s[i + 1] == ']' && i > open + 1 && static_cast<unsigned char>(s[i - 1]) >= 0x80 &&
            endsValueBefore(s, i + 2))
            return i + 1;
        ++i;
    }
    return std::string_view::npos;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The CA value among the properties of the root node that starts at i, or empty.
std::string_view charsetInRoot(std::string_view s, std::size_t i) {
    for (;;) {
        i = skipSpace(s, i);
        // ';' starts the second node, '(' or ')' ends the root too; anything else is no SGF.
        if (i == s.size() || !isLetter(s[i])) return {};
        // Old files write identifiers with lower-case letters that do not count ("CoPyright").
        std::size_t capitals = 0;
        bool isCharset = true;
        for (; i < s.size() && isLetter(s[i]); ++i) {
            if (s[i] < 'A' || s[i] > 'Z') continue;
            isCharset = isCharset && capitals < 2 && s[i] == "CA"[capitals];
            ++capitals;
        }
        isCharset = isCharset && capitals == 2;
        i = skipSpace(s, i);
        if (i == s.size() || s[i] != '[') return {};
        bool firstValue = true;
        while (i < s.size() && s[i] == '[') {
            const std::size_t end = valueEnd(s, i);
            if (end == std::string_view::npos) return {};
            if (isCharset && firstValue) return trimmed(s.substr(i + 1, end - i - 1));
            firstValue = false;
            i = skipSpace(s, end + 1);
        }
    }
}

} // namespace

std::string_view displayName(Encoding encoding) {
    return infoOf(encoding).displayName;
}

std::string_view iconvName(Encoding encoding) {
    return infoOf(encoding).iconvName;
}

std::optional<Encoding> encodingFromLabel(std::string_view label) {
    constexpr std::size_t kLongestLabel = 32;
    std::string key;
    for (const char c : trimmed(label)) {
        if (c == ' ' || c == '-' || c == '_' || c == '.' || c == ':') continue;
        if (key.size() == kLongestLabel) return std::nullopt;
        key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    for (const Label& known : kLabels)
        if (known.name == key) return known.encoding;
    return std::nullopt;
}

std::string_view findCharsetLabel(std::string_view sgfBytes) {
    // The first '(' that opens a node or a property; text before the tree may hold '(' too.
    for (std::size_t open = sgfBytes.find('('); open != std::string_view::npos;
         open = sgfBytes.find('(', open + 1)) {
        const std::size_t i = skipSpace(sgfBytes, open + 1);
        if (i < sgfBytes.size() && sgfBytes[i] == ';') return charsetInRoot(sgfBytes, i + 1);
        // Some writers leave out the root's ';'.
        if (startsProperty(sgfBytes, i)) return charsetInRoot(sgfBytes, i);
    }
    return {};
}

EncodingGuess detectEncoding(std::string_view sgfBytes, std::string_view caLabel) {
    for (const Encoding marked : {Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be})
        if (sgfBytes.substr(0, byteOrderMark(marked).size()) == byteOrderMark(marked))
            return {marked, EncodingSource::ByteOrderMark};
    if (const auto labelled = encodingFromLabel(caLabel); labelled && !isUtf16(*labelled))
        return {*labelled, EncodingSource::CharsetProperty};
    const bool ascii = std::all_of(sgfBytes.begin(), sgfBytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && decodesCleanly(sgfBytes, Encoding::Utf8))
        return {Encoding::Utf8, EncodingSource::Utf8Guess};
    return {Encoding::Gb18030, EncodingSource::Default};
}

std::u16string decodeToUtf16(std::string_view bytes, Encoding encoding) {
    std::u16string out;
    out.reserve(bytes.size());
    decode(bytes, encoding, [&out](std::u16string_view piece, bool) {
        out += piece;
        return true;
    });
    return out;
}

namespace {

// Whether the bytes are UTF-8 as the standard has it: no overlong form, no surrogate, nothing past
// U+10FFFF, nothing cut short.
bool isStrictUtf8(std::string_view bytes) {
    size_t i = 0;
    const size_t size = bytes.size();
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > size) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (size_t k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

} // namespace

std::string decodeToUtf8(std::string_view bytes, Encoding encoding) {
    // The common cases without iconv: UTF-8 that is already whole, and GB18030 text that is code
    // page 936, which the library's own tables decode.
    if (encoding == Encoding::Utf8) {
        std::string_view text = bytes;
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        if (isStrictUtf8(text)) return std::string(text);
    }
    if (encoding == Encoding::Gb18030) {
        // Code page 936 text reads the same in GB18030. Where it has no character (a byte 0x80,
        // a four-byte sequence, its user-defined areas) GB18030 may: then iconv.
        std::string text;
        if (cp936ToUtf8Exactly(bytes, text)) return text;
    }
    return utf16ToUtf8(decodeToUtf16(bytes, encoding));
}

bool decodesCleanly(std::string_view bytes, Encoding encoding) {
    bool clean = true;
    decode(bytes, encoding, [&clean](std::u16string_view piece, bool isReplacement) {
        clean = !isReplacement && piece.find(u'\0') == std::u16string_view::npos;
        return clean;
    });
    return clean;
}

std::string utf8ToGb18030(std::string_view utf8) {
    const iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
    std::string out;
    out.resize(utf8.size() * 2 + 16);
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            const size_t used = size_t(to - out.data());
            out.resize(out.size() * 2);
            to = out.data() + used;
            outLeft = out.size() - used;
        } else {
            // A byte that is no UTF-8: a question mark for it, and on.
            if (outLeft == 0) {
                const size_t used = size_t(to - out.data());
                out.resize(out.size() * 2);
                to = out.data() + used;
                outLeft = out.size() - used;
            }
            *to++ = '?';
            --outLeft;
            ++in;
            --inLeft;
        }
    }
    out.resize(size_t(to - out.data()));
    iconv_close(cd);
    return out;
}

} // namespace malvoren
