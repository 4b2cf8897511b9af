// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PaddedValues.h"

#include <cstdint>
#include <memory>
#include <string>

namespace malvoren {

// Codes of ChessNode::Kind. They describe library nodes and are not stone codes.
// A pass node carries 1 minus its parent's kind: 0 under a black move, -1 under a white move,
// 1 directly under the root.
namespace NodeKind {
inline constexpr int32_t Root = 0;
inline constexpr int32_t BlackMove = 1;
inline constexpr int32_t WhiteMove = 2;
inline constexpr int32_t BlackSetup = 4;
inline constexpr int32_t WhiteSetup = 5;
} // namespace NodeKind

// The point a pass node (脱先) stands on, and the point of the root.
inline constexpr int32_t PassCoord = 19;
inline constexpr int32_t RootCoord = 20;

// ChildIndex of a setup node: it is nobody's child.
inline constexpr int32_t SetupChildIndex = -1;

// The texts of a node that few nodes have: labels, marks and its own stone lists. A node keeps
// them out of line, so that a node without any costs one pointer instead of six texts; a large
// library is mostly such nodes, and their memory is most of what loading it costs.
struct NodeMarkup {
    std::string Labels;      // label list text ("dd:A|pd:B")
    PaddedValues Marks;      // the node's MA values, each in its whole value buffer; unread
    PaddedValues Squares;    // the node's SQ values, the same way; unread
    std::string Triangles;   // always empty
    std::string BlackStones; // the node's own black stones (AB after another of its values)
    std::string WhiteStones; // its own white stones, the same way
};

// One node of the joseki library. Nodes form a single doubly linked list in reading order,
// owned by TSgfParser; parent and child relations follow from Depth.
class ChessNode {
  public:
    int32_t X = -1; // column 0..18 from the left; 19 for a pass; 20 for the root
    int32_t Y = -1; // row 0..18 from the top; 19 for a pass; 20 for the root
    int32_t Kind = -1;
    int32_t Depth = 0; // moves from the start of the line, passes included; root 0
    std::u16string Comment;
    int32_t ChildIndex = 0; // 1-based place in the parent's Children; -1 for a setup node
    std::string Children;   // point list text of the children, in registration order

    // The out-of-line texts (see NodeMarkup), empty when the node has none.
    const std::string& Labels() const { return markup().Labels; }
    std::string Marks() const { return markup().Marks.text(); }
    std::string Squares() const { return markup().Squares.text(); }
    const std::string& Triangles() const { return markup().Triangles; }

    // The black and the white setup stones put on the board when the node is shown, as point
    // list texts: the node's own list, then, for a node that is not a setup node itself, the
    // stones of the setup nodes between it and its move parent, nearest first. Those are looked
    // up here rather than copied into every move below them, which would make a few thousand
    // setup nodes over a few thousand variations cost millions of copies.
    std::string BlackStones() const { return stoneList(false); }
    std::string WhiteStones() const { return stoneList(true); }
    const NodeMarkup& markup() const { return markup_ ? *markup_ : kNoMarkup; }

    // For writing: the node's record, made on first use.
    NodeMarkup& editMarkup() {
        if (!markup_) markup_ = std::make_unique<NodeMarkup>();
        return *markup_;
    }

    int32_t ChildCount = 0;
    // Bookkeeping of the owning TSgfParser, kept so that no look-up walks the list: the node's
    // place in list order (it fills the room the alignment leaves here), and the node
    // FindParent answers for it, fixed once the node is linked in.
    int32_t Order = 0;
    ChessNode* Prev = nullptr; // list links; they do not own
    ChessNode* Next = nullptr;
    ChessNode* DepthParent = nullptr;
    // The nearest ancestor that is not a setup node (what FindMoveParent answers), fixed once
    // the node is linked in.
    ChessNode* MoveParent = nullptr;

  private:
    std::string stoneList(bool white) const;

    static inline const NodeMarkup kNoMarkup{};
    std::unique_ptr<NodeMarkup> markup_;
};

} // namespace malvoren
