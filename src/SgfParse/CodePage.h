#pragma once

#include <string>
#include <string_view>

namespace malvoren {

// Decodes the library's narrow text, code page 936 (GBK, the superset of GB2312), to UTF-16
// with glibc iconv. A byte sequence that does not decode becomes U+FFFD, one for each byte that
// cannot start a character; decoding never fails.
class Cp936Decoder {
  public:
    Cp936Decoder();
    ~Cp936Decoder();
    Cp936Decoder(const Cp936Decoder&) = delete;
    Cp936Decoder& operator=(const Cp936Decoder&) = delete;

    std::u16string toUtf16(std::string_view text);

  private:
    void* converter_; // iconv_t
};

// One-off conversions; each opens its own converter.
std::u16string cp936ToUtf16(std::string_view text);
std::string cp936ToUtf8(std::string_view text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace malvoren
