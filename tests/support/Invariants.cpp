// SPDX-License-Identifier: GPL-3.0-or-later
#include "Invariants.h"

#include "BrowsingModel.h"
#include "CodePage.h"
#include "PointList.h"
#include "SgfParser.h"

#include <array>
#include <utility>
#include <vector>

namespace malvoren::test {

// Some calls below drop their results: they are made to show that the texts, branches and setup
// stones of any tree can be read to the end.
std::string checkInvariants(const TSgfParser& tree) {
    std::vector<std::string> items;
    int64_t nodes = 0;
    for (const ChessNode* node = tree.Root; node; node = node->Next) {
        ++nodes;
        // Since `order()` must grow strictly along the list, a link back to an earlier node is
        // reported here instead of sending the walk round in a loop.
        if (node->Next && (node->Next->Prev != node || node->Next->order() <= node->order()))
            return "the node list is not linked in reading order";
        if (node == tree.Root)
            cp936ToUtf16(tree.Info.RootComment);
        else
            node->Comment();
        setchilds(items, node->Children());
        for (const std::string& item : items)
            branchOf(item);
        setupStones(*node);
        // At most four look-ups are made for a node, so one with thousands of children costs no
        // more than one with four.
        for (int32_t ordinal = 1; ordinal <= node->ChildCount && ordinal <= 4; ++ordinal) {
            const ChessNode* child = tree.childOf(node, ordinal);
            // A null answer is accepted; only a wrong node is a fault. The depths are compared
            // unsigned, so adding 1 to the largest value wraps instead of overflowing a signed
            // integer.
            if (child && (child->ChildIndex != ordinal || child->order() <= node->order() ||
                          uint32_t(child->Depth) != uint32_t(node->Depth) + 1u))
                return "childOf answered a node that is no later child of that number";
        }
        const ChessNode* parent = tree.moveParentOf(node);
        if (parent && (parent->ChildIndex == SetupChildIndex || parent->order() >= node->order()))
            return "moveParentOf answered a setup node or a later one";
    }
    // The walk counts the root and `Count` does not: a root with 5 further nodes gives 6 here
    // against a `Count` of 5.
    if (nodes != (tree.Root ? int64_t(tree.Count) + 1 : 0))
        return "Count is not the number of nodes besides the root";
    lineCounts(tree);
    return {};
}

std::string checkInvariants(const BrowsingModel& model, bool soundLibrary) {
    const Position& position = model.position();
    if (position.moveIndex < 1 || position.moveIndex > kHistorySlots)
        return "the history index " + std::to_string(position.moveIndex) + " is out of range";
    const TSgfParser& tree = model.tree();
    if ((model.node() == nullptr) != (tree.Root == nullptr))
        return "a node is on show exactly when the library has one";
    if (!model.node()) return {};
    std::vector<std::string> items;
    setchilds(items, model.node()->Children());
    if (items.size() != model.branches().size())
        return "the branches are not those of the node on show";
    if (!soundLibrary) return {};
    int32_t steps = 0;
    // The root's setup is looked at here because the loop below stops before reaching it.
    bool setupShown = !setupStones(*tree.Root).empty();
    // Goes up by move parents from the node on show, counting that node but not the root. Three
    // moves below the root give 3 steps and so a history index of 4.
    for (const ChessNode* at = model.node(); at && at != tree.Root; at = tree.moveParentOf(at)) {
        ++steps;
        setupShown = setupShown || !setupStones(*at).empty();
    }
    if (position.moveIndex - 1 != steps)
        return "the history index " + std::to_string(position.moveIndex) +
               " is not one more than " + std::to_string(steps) + " steps from the root";
    // Setup stones may be placed without any liberty, so the chains are judged only when none were
    // met on the way.
    if (!setupShown && !everyChainHasALiberty(position.stones))
        return "a chain without a liberty stands on a board made by moves alone";
    return {};
}

// The column letter comes before the row letter: row 4, column 16 gives "pd". Setup stones,
// numbered -1, appear without a number.
std::string stonesText(const Position& position) {
    std::string text;
    for (int row = 1; row <= kBoardSize; ++row) {
        for (int col = 1; col <= kBoardSize; ++col) {
            const uint8_t code = position.stones[row][col];
            if (code == kEmpty) continue;
            if (!text.empty()) text += ' ';
            text += char('a' + col - 1);
            text += char('a' + row - 1);
            text += code == kBlack ? ":X" : code == kWhite ? ":O" : ":?";
            if (position.moveNumbers[row][col] > 0)
                text += std::to_string(position.moveNumbers[row][col]);
        }
    }
    return text;
}

// `seen` is kept across the whole scan, so each chain is filled once, from its first stone in
// reading order.
bool everyChainHasALiberty(const StoneGrid& stones) {
    Grid<bool> seen{};
    // Points are marked when they are queued, not when they are taken out, so none enters twice
    // and one slot for each board point is enough.
    std::array<std::pair<int32_t, int32_t>, kBoardSize * kBoardSize> open;
    for (int32_t row = 1; row <= kBoardSize; ++row) {
        for (int32_t col = 1; col <= kBoardSize; ++col) {
            const uint8_t code = stones[row][col];
            if (code == kEmpty || seen[row][col]) continue;
            bool liberty = false;
            size_t count = 0;
            open[count++] = {row, col};
            seen[row][col] = true;
            // The fill must not stop at the first liberty. Stones left unmarked would later be
            // taken for a chain of their own, cut off from the liberty already found, and could be
            // reported wrongly.
            while (count > 0) {
                const auto [r, c] = open[--count];
                const std::pair<int32_t, int32_t> around[] = {
                    {r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
                for (const auto& [nr, nc] : around) {
                    if (!onBoard(nr, nc)) continue;
                    if (stones[nr][nc] == kEmpty) {
                        liberty = true;
                    } else if (stones[nr][nc] == code && !seen[nr][nc]) {
                        seen[nr][nc] = true;
                        open[count++] = {nr, nc};
                    }
                }
            }
            if (!liberty) return false;
        }
    }
    return true;
}

} // namespace malvoren::test
