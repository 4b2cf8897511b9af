// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace malvoren {

// What a file says of a move and of the position after it (SGF's TE, BM, DO, IT and GB, GW, DM,
// UC), packed into 16 bits and kept with the node's markup.
namespace Annotation {
// The move: bits 0..2.
inline constexpr uint16_t Good = 1;        // TE, a good move (tesuji)
inline constexpr uint16_t Bad = 2;         // BM, a bad move
inline constexpr uint16_t Doubtful = 3;    // DO
inline constexpr uint16_t Interesting = 4; // IT, a trick or a move worth a look
inline constexpr uint16_t MoveMask = 7;
inline constexpr uint16_t MoveStrong = 1 << 3; // TE[2] or BM[2]
// The position: bits 4..6.
inline constexpr uint16_t GoodForBlack = 1 << 4; // GB
inline constexpr uint16_t GoodForWhite = 2 << 4; // GW
inline constexpr uint16_t Even = 3 << 4;         // DM
inline constexpr uint16_t Unclear = 4 << 4;      // UC
inline constexpr uint16_t PositionMask = 7 << 4;
inline constexpr uint16_t PositionStrong = 1 << 7; // GB[2] and the like
// What `check` reports: a second move (or position) annotation that was left out, and a value
// other than 1 or 2 (or none, where one is due).
inline constexpr uint16_t Conflict = 1 << 8;
inline constexpr uint16_t Malformed = 1 << 9;

inline constexpr uint16_t move(uint16_t annotations) {
    return annotations & MoveMask;
}
inline constexpr uint16_t position(uint16_t annotations) {
    return annotations & PositionMask;
}
} // namespace Annotation

// Adds the annotation property `name` with `value` to `annotations`: the first of the move's
// four (and the first of the position's four) is kept, a later one flagged as a conflict; TE, BM,
// GB, GW, DM and UC take 1 or 2 (anything else is flagged and read as 1), DO and IT no value.
// Returns false for a name that is no annotation.
bool addAnnotation(uint16_t& annotations, std::string_view name, std::string_view value);

} // namespace malvoren
