// SPDX-License-Identifier: GPL-3.0-or-later
#include "Board.h"

#include <charconv>

namespace malvoren {

// Converts board points to text keys and back, with the reader refusing text that names no board
// point.
std::string pointKey(int32_t row, int32_t col) {
    return std::to_string(row) + '-' + std::to_string(col);
}

namespace {

// A decimal number of one or more digits and nothing else.
bool readNumber(std::string_view text, int32_t& value) {
    // from_chars would accept a minus sign, so the first character is checked: "3--4" leaves "-4"
    // for the column and fails here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects numbers too large for int32_t and trailing characters, as in "16x".
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

bool readPointKey(std::string_view key, int32_t& row, int32_t& col) {
    const size_t dash = key.find('-');
    if (dash == std::string_view::npos) return false;
    int32_t r = 0;
    int32_t c = 0;
    if (!readNumber(key.substr(0, dash), r) || !readNumber(key.substr(dash + 1), c)) return false;
    if (!onBoard(r, c)) return false;
    row = r;
    col = c;
    return true;
}

} // namespace malvoren
