// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace malvoren {

// The text encodings an SGF file is read in. Each decodes through the system's iconv.
enum class Encoding {
    Utf8,
    Gb18030, // also read for GB2312, GBK and code page 936 files: GB18030 contains them
    Big5,
    ShiftJis, // decoded as code page 932, which keeps 0x5C a backslash
    EucKr,    // decoded as code page 949 (UHC), which contains EUC-KR
    EucJp,
    Latin1,      // ISO-8859-1
    Windows1252, // the Latin-1 family as Windows writes it (0x80..0x9F are printable)
    Utf16Le,
    Utf16Be,
};

// The name to show a user ("GB18030", "Shift_JIS", ...).
std::string_view displayName(Encoding encoding);
// The name iconv_open() is given to decode this encoding.
std::string_view iconvName(Encoding encoding);

// The encoding a CA property value names, ignoring case, spaces, '-', '_' and '.', or no value
// for a name this program does not know. ASCII is read as UTF-8, GB2312/GBK/CP936 as GB18030.
std::optional<Encoding> encodingFromLabel(std::string_view label);

// The value of the first CA property in the root node of the first game tree of raw SGF bytes,
// without surrounding white space; empty when the root has none. Scans bytes as ASCII, so it
// finds the label in every ASCII-compatible encoding, not in UTF-16 text.
std::string_view findCharsetLabel(std::string_view sgfBytes);

// How detectEncoding() chose.
enum class EncodingSource {
    ByteOrderMark,   // the bytes start with a UTF-8 or UTF-16 byte-order mark
    CharsetProperty, // the CA label names a known encoding
    Utf8Guess,       // no label, and the bytes are valid UTF-8 with some non-ASCII character
    Default,         // none of the above: GB18030, as the program has always read its library
};

struct EncodingGuess {
    Encoding encoding;
    EncodingSource source;
};

// The encoding to read sgfBytes in: a byte-order mark wins, then a known caLabel (a label naming
// UTF-16 is ignored: UTF-16 text is known by its byte-order mark), then valid non-ASCII UTF-8,
// else GB18030. Never fails; whether the bytes really decode is decodesCleanly()'s question.
EncodingGuess detectEncoding(std::string_view sgfBytes, std::string_view caLabel);

// Decodes bytes to UTF-8, dropping a leading byte-order mark of this encoding. Each byte that
// starts no character (for UTF-16, each bad code unit) becomes U+FFFD and decoding goes on; a
// character cut short at the end becomes one U+FFFD; when this system's iconv lacks the
// encoding, every byte does. Never throws; linear in the input.
std::string decodeToUtf8(std::string_view bytes, Encoding encoding);
// The same text as decodeToUtf8(), in UTF-16.
std::u16string decodeToUtf16(std::string_view bytes, Encoding encoding);

// True when decoding needs no U+FFFD and yields no NUL character (SGF text holds no NUL; NULs
// mean text in another encoding, typically UTF-16 without its byte-order mark).
bool decodesCleanly(std::string_view bytes, Encoding encoding);

// UTF-8 text written in GB18030, whose one- and two-byte codes are those of code page 936, the
// library's: every character has a code, so nothing is lost. Invalid UTF-8 becomes "?".
std::string utf8ToGb18030(std::string_view utf8);

} // namespace malvoren
