// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace malvoren {

// Stone codes, one byte per point. `sideToMove` uses kBlack and kWhite as well.
inline constexpr uint8_t kWhite = 0;
inline constexpr uint8_t kBlack = 1;
inline constexpr uint8_t kEmpty = 255;
// The code of the ring of points around the board (row or column 0 or 20). It is neither a
// stone nor a liberty, so the walks over neighbours need no bounds checks.
inline constexpr uint8_t kBorder = 254;

inline constexpr int32_t kBoardSize = 19;

// A board array indexed [row][column], both 1..19 on the board, 0 and 20 on the ring.
template <typename T>
using Grid = std::array<std::array<T, kBoardSize + 2>, kBoardSize + 2>;
using StoneGrid = Grid<uint8_t>;
using NumberGrid = Grid<int32_t>;

inline constexpr bool onBoard(int32_t row, int32_t col) {
    return row >= 1 && row <= kBoardSize && col >= 1 && col <= kBoardSize;
}

// A point of the board as the position indexes it.
struct BoardPoint {
    int32_t row = 0; // 1..19 from the top
    int32_t col = 0; // 1..19 from the left
    friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

inline constexpr uint8_t otherSide(uint8_t side) {
    return side == kBlack ? kWhite : kBlack;
}

// The key of a point, "row-col" in decimal: row 3, column 16 is "3-16". Keys name the stones of
// a capture list and the ko point.
std::string pointKey(int32_t row, int32_t col);

// Reads a key back: the digits before the first "-" are the row, the digits after it the
// column. Returns false, and leaves row and col alone, unless the key names a board point.
bool readPointKey(std::string_view key, int32_t& row, int32_t& col);

// The texts that tell the user why a stone was refused.
inline constexpr std::string_view kKoRefusal = "打劫";
inline constexpr std::string_view kSuicideRefusal = "不入气";

} // namespace malvoren
