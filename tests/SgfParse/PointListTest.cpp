// SPDX-License-Identifier: GPL-3.0-or-later
#include "PointList.h"

#include <gtest/gtest.h>

namespace malvoren {
namespace {

// Covers the text form of a point list: setchilds cuts a text into items at its bars, appendPoint
// writes one x,y item onto a text, and parsePointItem turns one item into two numbers. Each test
// drives one of these from its own table or sequence and shares no state with the others, so their
// order doesn't matter.
struct SplitCase {
    const char* text;
    std::vector<std::string> items;
};

TEST(Setchilds, SplitsPointListsByTheirBars) {
    const SplitCase cases[] = {
        {"", {}},
        {" \t\r\n", {}},
        {"15,3", {"15,3"}},
        {"15,3|3,3", {"15,3", "3,3"}},
        {"  15,3|3,3 \r\n", {"15,3", "3,3"}},
        {"15,3|", {"15,3"}},     // a trailing bar adds nothing
        {"|15,3", {"", "15,3"}}, // a leading bar gives an empty item
        {"15,3||3,3", {"15,3", "", "3,3"}},
        {"||", {"", ""}},
        {"15,3 | 3,3", {"15,3 ", " 3,3"}}, // pieces are not trimmed
        {"dd:A|pd:甲", {"dd:A", "pd:甲"}},
    };
    // The list outlives the cases and starts with a stale entry, so the first case, an empty text,
    // passes only if setchilds clears earlier contents.
    std::vector<std::string> list{"left over"};
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        setchilds(list, c.text);
        EXPECT_EQ(list, c.items);
    }
}

TEST(PointList, AppendsItemsWithBarsAfterTheFirst) {
    std::string list;
    appendPoint(list, 15, 3);
    EXPECT_EQ(list, "15,3");
    appendPoint(list, -48, -65);
    EXPECT_EQ(list, "15,3|-48,-65");

    std::string blank = " \r\n";
    appendPoint(blank, 19, 19);
    EXPECT_EQ(blank, "19,19") << "a blank list counts as empty";
}

TEST(PointList, ReadsOnlyWellFormedItems) {
    struct ItemCase {
        const char* item;
        bool valid;
        int32_t x;
        int32_t y;
    };
    const ItemCase cases[] = {
        {"15,3", true, 15, 3}, {"19,19", true, 19, 19}, {"-48,-65", true, -48, -65},
        {"", false, 0, 0},     {"15", false, 0, 0},     {"15,", false, 0, 0},
        {",3", false, 0, 0},   {"a,b", false, 0, 0},    {"1 ,2", false, 0, 0},
        {"+1,2", false, 0, 0}, {"1,2,3", false, 0, 0},  {"99999999999,1", false, 0, 0},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.item);
        int32_t x = 0;
        int32_t y = 0;
        // For a refused item only the return value is compared; what x and y then hold is left
        // open.
        ASSERT_EQ(parsePointItem(c.item, x, y), c.valid);
        if (c.valid) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}

} // namespace
} // namespace malvoren
