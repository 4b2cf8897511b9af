// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace malvoren {

// A text made of values that each stood in a fixed-size value buffer: the value's bytes, then
// filler spaces up to the buffer's size. Only the bytes and the filler's length are kept, so a
// property with many short values (MA[a][b]…) costs about what its file text does instead of a
// whole buffer per value; text() gives the full text back when it is wanted.
class PaddedValues {
  public:
    PaddedValues() = default;
    // A text as it is, without filler.
    PaddedValues(std::string_view text) { append(text, 0); }
    PaddedValues(const char* text) : PaddedValues(std::string_view(text)) {}
    PaddedValues(const std::string& text) : PaddedValues(std::string_view(text)) {}

    // Adds a value: its bytes, then spaces up to `width` bytes in all (none if it is as long).
    void append(std::string_view bytes, size_t width);

    bool empty() const { return packed_.empty(); }
    void clear() { packed_.clear(); }

    // The values back to back, each with its filler.
    std::string text() const { return unpack(packed_); }

    // The compact form, to be kept elsewhere; unpack gives the text it stands for.
    std::string_view packed() const { return packed_; }
    static std::string unpack(std::string_view packed);

  private:
    // Each value: the byte count as a variable-length number, the bytes, the filler count as a
    // variable-length number.
    std::string packed_;
};

} // namespace malvoren
