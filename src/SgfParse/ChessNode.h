// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PaddedValues.h"

#include <cstdint>
#include <string>
#include <string_view>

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
// them out of line, so that a node without any costs one pointer. The record and its texts live
// in the owning tree's text store.
struct NodeMarkup {
    std::string_view Labels;      // label list text ("dd:A|pd:B")
    std::string_view Marks;       // the node's MA values (PaddedValues, packed); unread
    std::string_view Squares;     // the node's SQ values, the same way; unread
    std::string_view Triangles;   // TR, as a point list text (files of other authors only)
    std::string_view BlackStones; // the node's own black stones (AB after another of its values)
    std::string_view WhiteStones; // its own white stones, the same way
    std::string_view Circles;     // CR, as a point list text (files of other authors only)
    uint16_t Annotations = 0;     // TE, BM, DO, IT, GB, GW, DM, UC (see Annotation.h)
};

// One node of the joseki library. Nodes form a single doubly linked list in reading order,
// owned by TSgfParser; parent and child relations follow from Depth. The node's texts are kept
// by the tree and read through the functions below.
class ChessNode {
  public:
    int32_t X = -1; // column 0..18 from the left; 19 for a pass; 20 for the root
    int32_t Y = -1; // row 0..18 from the top; 19 for a pass; 20 for the root
    int32_t Kind = -1;
    int32_t Depth = 0;      // moves from the start of the line, passes included; root 0
    int32_t ChildIndex = 0; // 1-based place in the parent's Children; -1 for a setup node
    int32_t ChildCount = 0;

  private:
    // Bookkeeping of the owning TSgfParser, kept so that no look-up walks the list: the node's
    // place in list order, and the nodes FindParent and FindMoveParent answer for it, fixed once
    // the node is linked in. Only the tree writes them.
    int32_t order_ = 0;
    uint32_t commentSize_ = 0; // here, where the alignment leaves room for it

  public:
    ChessNode* Prev = nullptr; // list links; they do not own
    ChessNode* Next = nullptr;

    // The node's place in list order (the root is 0), as `dump` numbers it; tables indexed by
    // node use it.
    int32_t order() const { return order_; }

    // The comment, decoded from the library's code page 936 when asked for: the browser shows
    // one node's comment at a time, so a library's comments are not all decoded at load.
    std::u16string Comment() const;
    // The comment's bytes as the library has them (code page 936).
    std::string_view CommentText() const { return {comment_, commentSize_}; }

    // The point list text of the children ("15,3|16,5"), in registration order.
    std::string Children() const;

    // The out-of-line texts (see NodeMarkup), empty when the node has none.
    std::string_view Labels() const { return markup().Labels; }
    std::string Marks() const { return PaddedValues::unpack(markup().Marks); }
    std::string Squares() const { return PaddedValues::unpack(markup().Squares); }
    std::string_view Triangles() const { return markup().Triangles; }
    std::string_view Circles() const { return markup().Circles; }
    // What the file says of the move and the position (Annotation.h), 0 for nothing.
    uint16_t Annotations() const { return markup().Annotations; }

    // The black and the white setup stones put on the board when the node is shown, as point
    // list texts: the node's own list, then, for a node that is not a setup node itself, the
    // stones of the setup nodes between it and its move parent, nearest first. Those are looked
    // up here rather than copied into every move below them, which would make a few thousand
    // setup nodes over a few thousand variations cost millions of copies.
    std::string BlackStones() const { return stoneList(false); }
    std::string WhiteStones() const { return stoneList(true); }

    const NodeMarkup& markup() const { return markup_ ? *markup_ : kNoMarkup; }

  private:
    friend class TSgfParser;

    std::string stoneList(bool white) const;

    static inline const NodeMarkup kNoMarkup{};
    const char* comment_ = nullptr;
    // The registered children, as a ring: the last one registered, whose nextSibling_ is the
    // first. A node is appended in one step and the ring is read in registration order.
    ChessNode* lastChild_ = nullptr;
    ChessNode* nextSibling_ = nullptr;
    const NodeMarkup* markup_ = nullptr;
    ChessNode* depthParent_ = nullptr;
    ChessNode* moveParent_ = nullptr; // the nearest ancestor that is not a setup node
};

} // namespace malvoren
