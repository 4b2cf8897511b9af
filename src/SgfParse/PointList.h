// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace malvoren {

// Removes bytes with codes 32 or below from both ends.
std::string_view trimControl(std::string_view text);

// The item "x,y" of a point list text ("19,19" is a pass).
std::string pointItem(int32_t x, int32_t y);

// Appends "x,y" to text as it is, without a separator.
void appendPointItem(std::string& text, int32_t x, int32_t y);

// Adds the item x,y to a point list text: an empty (or blank) text becomes the item,
// any other text gets "|" and the item appended.
void appendPoint(std::string& list, int32_t x, int32_t y);

// Splits a point list or label list text into its items. Characters with codes 32 or below are
// trimmed from both ends of the text first; an empty text gives no items. Every piece before a
// "|" is an item, even an empty one; the remainder after the last "|" is an item only when it is
// not empty. The pieces themselves are not trimmed.
void setchilds(std::vector<std::string>& list, std::string_view text);

// Reads an item "x,y" written in decimal (an optional leading "-", no spaces).
// Returns false for anything else.
bool parsePointItem(std::string_view item, int32_t& x, int32_t& y);

} // namespace malvoren
