// SPDX-License-Identifier: GPL-3.0-or-later
#include "SgfParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace malvoren {
namespace {

// Adds a node with the given point, kind and depth; the texts name the node so that they can be
// told apart afterwards.
bool add(TSgfParser& tree, int32_t x, int32_t y, int32_t kind, int32_t depth,
         std::string blackStones = "", std::string whiteStones = "") {
    // The result is AddNode's own: true when it put a pass node in front of the new node, false
    // otherwise. The triangles are the one text left empty here.
    return tree.AddNode(x, y, kind, depth, "note", "dd:A", "ma", "sq", "", std::move(blackStones),
                        std::move(whiteStones));
}

// The nodes from Root along Next.
std::vector<ChessNode*> listOf(const TSgfParser& tree) {
    std::vector<ChessNode*> nodes;
    for (ChessNode* node = tree.Root; node; node = node->Next)
        nodes.push_back(node);
    return nodes;
}

// An empty tree has no root until the first AddNode. That call makes the root at depth 0 with the
// point 20,20, outside the 0..18 of the board, and then hangs the new node, of depth 1, below it.
TEST(NodeTree, FirstNodeBringsTheRootWithIt) {
    TSgfParser tree;
    // The root has kind 0 and the move kind 1; the kinds differ, so no pass node is needed and the
    // result is false.
    EXPECT_FALSE(tree.AddNode(15, 3, 1, 1, "first", "pd:A", "m", "s", "t", "1,1", "2,2"));

    ASSERT_NE(tree.Root, nullptr);
    const ChessNode& root = *tree.Root;
    EXPECT_EQ(root.X, 20);
    EXPECT_EQ(root.Y, 20);
    EXPECT_EQ(root.Kind, 0);
    EXPECT_EQ(root.Depth, 0);
    EXPECT_EQ(root.ChildIndex, 0);
    EXPECT_EQ(root.Prev, nullptr);
    EXPECT_EQ(root.Children(), "15,3");
    EXPECT_EQ(root.ChildCount, 1);
    EXPECT_EQ(tree.Count, 1) << "the root is not counted";

    ASSERT_NE(root.Next, nullptr);
    const ChessNode& move = *root.Next;
    EXPECT_EQ(tree.Current, &move);
    EXPECT_EQ(move.Prev, &root);
    EXPECT_EQ(move.Next, nullptr);
    EXPECT_EQ(move.X, 15);
    EXPECT_EQ(move.Y, 3);
    EXPECT_EQ(move.Kind, 1);
    EXPECT_EQ(move.Depth, 1);
    EXPECT_EQ(move.ChildIndex, 1);
    EXPECT_EQ(move.Comment(), u"first");
    EXPECT_EQ(move.Labels(), "pd:A");
    EXPECT_EQ(move.Marks(), "m");
    EXPECT_EQ(move.Squares(), "s");
    EXPECT_EQ(move.Triangles(), "t");
    EXPECT_EQ(move.BlackStones(), "1,1");
    EXPECT_EQ(move.WhiteStones(), "2,2");
    EXPECT_EQ(move.Children(), "");
    EXPECT_EQ(move.ChildCount, 0);
}

// Two moves of one kind in a row need a move of the other side between them. AddNode makes that
// node itself, which changes the depth of the move it was given and what the parent lists as its
// child.
TEST(NodeTree, SameColourTwiceGetsAPassNodeInBetween) {
    TSgfParser tree;
    add(tree, 15, 3, 1, 1);
    add(tree, 16, 5, 2, 2);
    ASSERT_TRUE(add(tree, 2, 2, 1, 2)) << "black under black";
    ASSERT_TRUE(add(tree, 3, 3, 1, 2)) << "a second variation gets its own pass node";
    // Four calls and two inserted pass nodes make 6. The list has 7 because it also holds the
    // uncounted root.
    EXPECT_EQ(tree.Count, 6);

    const std::vector<ChessNode*> nodes = listOf(tree);
    ASSERT_EQ(nodes.size(), 7u);
    ChessNode* black = nodes[1];
    // The parent lists the white move and the two pass nodes. The black moves 2,2 and 3,3 are
    // missing because each is the child of its own pass node.
    EXPECT_EQ(black->Children(), "16,5|19,19|19,19");
    EXPECT_EQ(black->ChildCount, 3);

    // The pass node stands directly before the move it was made for.
    ChessNode* pass = nodes[3];
    ChessNode* move = nodes[4];
    EXPECT_EQ(pass->Next, move);
    EXPECT_EQ(move->Prev, pass);
    EXPECT_EQ(nodes[2]->Next, pass);
    EXPECT_EQ(pass->Prev, nodes[2]);
    EXPECT_EQ(pass->X, 19);
    EXPECT_EQ(pass->Y, 19);
    // One minus the kind of the black parent: 1 - 1 = 0.
    EXPECT_EQ(pass->Kind, 0);
    EXPECT_EQ(pass->Depth, 2);
    EXPECT_EQ(pass->Comment(), u"脱先");
    EXPECT_EQ(pass->ChildIndex, 2);
    EXPECT_EQ(pass->Children(), "2,2");
    EXPECT_EQ(pass->ChildCount, 1);
    EXPECT_EQ(pass->Labels(), "");
    EXPECT_EQ(pass->Marks(), "");
    EXPECT_EQ(pass->Squares(), "");
    EXPECT_EQ(pass->Triangles(), "");
    EXPECT_EQ(pass->BlackStones(), "");
    EXPECT_EQ(pass->WhiteStones(), "");

    // The move keeps its own texts and moves one level down, below the pass node.
    EXPECT_EQ(move->Depth, 3);
    EXPECT_EQ(move->ChildIndex, 1);
    EXPECT_EQ(move->Kind, 1);
    EXPECT_EQ(move->Comment(), u"note");
    EXPECT_EQ(move->Labels(), "dd:A");
    EXPECT_EQ(tree.FindParent(move), pass);
    EXPECT_EQ(tree.FindParent(pass), black);

    // The second black move was also given depth 2. The nodes just before it have depths 2 and 3,
    // so the nearest one at depth 1 is still the first black move, and the new pass node becomes
    // its third child.
    ChessNode* secondPass = nodes[5];
    EXPECT_EQ(secondPass->ChildIndex, 3);
    EXPECT_EQ(secondPass->Children(), "3,3");
    EXPECT_EQ(nodes[6]->Depth, 3);
    EXPECT_EQ(tree.Current, nodes[6]);

    // FindChild searches from Current, so Current has to be set to the intended parent before each
    // look-up.
    tree.Current = black;
    EXPECT_EQ(tree.FindChild(2), pass);
    EXPECT_EQ(tree.FindChild(3), secondPass);
    tree.Current = pass;
    EXPECT_EQ(tree.FindChild(1), move);
    tree.Current = secondPass;
    EXPECT_EQ(tree.FindChild(1), nodes[6]);
}

TEST(NodeTree, ReaderPassNodesPlayForTheOtherSide) {
    // A node of kind 0 takes 1 minus its parent's kind.
    TSgfParser tree;
    EXPECT_FALSE(add(tree, 19, 19, 0, 1));
    ChessNode* underRoot = tree.Current;
    // 1 - 0 = 1, since the root has kind 0.
    EXPECT_EQ(underRoot->Kind, 1);
    EXPECT_EQ(tree.Root->Children(), "19,19");

    // With kind 1 it counts as black: a black move under it gets a pass node of its own.
    EXPECT_TRUE(add(tree, 3, 3, 1, 2));
    ChessNode* black = tree.Current;
    ChessNode* inserted = black->Prev;
    // The inserted node takes 1 - 1 = 0 from the pass node above it. It occupies depth 2 and
    // pushes the black move to 3, which is why the next node is given depth 4.
    EXPECT_EQ(inserted->Kind, 0);
    EXPECT_EQ(inserted->Depth, 2);
    // This single entry is the inserted pass node; the move 3,3 is listed one level further down.
    EXPECT_EQ(underRoot->Children(), "19,19");
    EXPECT_EQ(black->Depth, 3);

    // Under a black move: kind 0; under a white move: kind -1. No pass node goes in front of a
    // move below either.
    add(tree, 19, 19, 0, 4);
    ChessNode* underBlack = tree.Current;
    EXPECT_EQ(underBlack->Kind, 0);
    EXPECT_FALSE(add(tree, 4, 4, 1, 5));
    EXPECT_EQ(tree.Current->ChildIndex, 1);
    EXPECT_EQ(underBlack->Children(), "4,4");
    add(tree, 5, 5, 2, 6);
    add(tree, 19, 19, 0, 7);
    ChessNode* underWhite = tree.Current;
    // 1 - 2 = -1, which matches neither colour, so the white move below needs no pass node. This
    // is a kind; the -1 that marks a setup node is a ChildIndex.
    EXPECT_EQ(underWhite->Kind, -1);
    EXPECT_FALSE(add(tree, 6, 6, 2, 8));
    EXPECT_EQ(underWhite->Children(), "6,6");
    // Seven calls and the one inserted pass node.
    EXPECT_EQ(tree.Count, 8);
}

TEST(NodeTree, ReaderPassNodeLooksOnlyOneLevelUp) {
    // While its parent is looked up, a pass node from the reader still has kind 0, so a setup
    // node of its own depth does not count.
    TSgfParser tree;
    add(tree, 15, 3, 1, 1);
    add(tree, 16, 5, 2, 2);
    add(tree, 3, 3, 4, 2);
    add(tree, 19, 19, 0, 2);
    ChessNode* pass = tree.Current;
    // The setup node 3,3 is nearer in the list, but it has depth 2 like the pass node itself. Only
    // a searching node of kind above 2 accepts its own depth, so the search goes on to the black
    // move at depth 1.
    EXPECT_EQ(tree.FindParent(pass), tree.Root->Next);
    EXPECT_EQ(pass->Kind, 0);
    // The ordinal is 2 and not 3: the setup node between the two children took none.
    EXPECT_EQ(pass->ChildIndex, 2);
    EXPECT_EQ(tree.Root->Next->Children(), "16,5|19,19");
}

// A setup node has the depth of the move before it, so the next move finds the last setup node as
// its parent. From there the chain is followed upwards: 9,9 goes to the white list, 15,3 and then
// 3,3 to the black one, until the move 16,3 ends it.
TEST(NodeTree, SetupStonesGoToTheNextMoveNearestFirst) {
    TSgfParser tree;
    add(tree, 16, 3, 1, 1);
    ChessNode* before = tree.Current;
    add(tree, 3, 3, 4, 1);
    ChessNode* firstSetup = tree.Current;
    add(tree, 15, 3, 4, 1);
    add(tree, 9, 9, 5, 1);
    // Black again, but right after setup nodes: no pass node. A blank list counts as empty.
    EXPECT_FALSE(add(tree, 2, 2, 1, 2, " ", "0,0"));
    ChessNode* move = tree.Current;

    // This mark makes FindMoveParent step over the node, and it keeps the node out of its parent's
    // ordinals.
    EXPECT_EQ(firstSetup->ChildIndex, -1);
    EXPECT_EQ(firstSetup->Kind, 4);
    EXPECT_EQ(firstSetup->Depth, 1);
    // The blank list passed in is replaced, not extended; otherwise the result would start with a
    // space and a bar.
    EXPECT_EQ(move->BlackStones(), "15,3|3,3");
    // A list that is not blank keeps its own stones in front and the collected ones follow.
    EXPECT_EQ(move->WhiteStones(), "0,0|9,9");
    EXPECT_EQ(move->Depth, 2);
    EXPECT_EQ(move->ChildIndex, 1);
    EXPECT_EQ(before->Children(), "2,2") << "setup nodes are nobody's children";
    EXPECT_EQ(before->ChildCount, 1);
    // Setup nodes are included in Count although no parent lists them.
    EXPECT_EQ(tree.Count, 5);

    // FindParent gives the nearest node, here the setup node 9,9; FindMoveParent goes on past all
    // three setup nodes to the move.
    EXPECT_EQ(tree.FindParent(move), move->Prev);
    EXPECT_EQ(tree.FindMoveParent(move), before);
    EXPECT_EQ(tree.FindMoveParent(firstSetup), before);
    EXPECT_EQ(tree.FindMoveParent(before), tree.Root);
    EXPECT_EQ(tree.FindMoveParent(tree.Root), nullptr);
    EXPECT_EQ(tree.FindParent(nullptr), nullptr);
}

TEST(NodeTree, SetupNodesAreFoundByDepthNotByBranch) {
    // The library text (;B[pd](;AB[dd];W[qf])(;W[dc])): the setup stone stands only in the
    // first variation, yet the second one collects it too.
    TSgfParser tree;
    add(tree, 15, 3, 1, 1);
    ChessNode* black = tree.Current;
    add(tree, 3, 3, 4, 1);
    add(tree, 16, 5, 2, 2);
    ChessNode* first = tree.Current;
    add(tree, 3, 2, 2, 2);
    ChessNode* second = tree.Current;

    EXPECT_EQ(first->BlackStones(), "3,3");
    // Between the setup node and this move stands only the first variation's move, at depth 2. The
    // nearest node at depth 1 is therefore the setup node again, and its stone is collected a
    // second time.
    EXPECT_EQ(second->BlackStones(), "3,3");
    EXPECT_EQ(first->WhiteStones(), "");
    EXPECT_EQ(second->WhiteStones(), "");
    EXPECT_EQ(black->Children(), "16,5|3,2");
    EXPECT_EQ(second->ChildIndex, 2);
    EXPECT_EQ(tree.FindMoveParent(second), black);
}

TEST(NodeTree, NodeWithoutParentIsNobodysChild) {
    TSgfParser tree;
    add(tree, 15, 3, 1, 1);
    ChessNode* black = tree.Current;

    // Depth 2 is skipped: nothing of depth 2 comes before.
    EXPECT_FALSE(add(tree, 19, 19, 0, 3));
    ChessNode* orphanPass = tree.Current;
    // A node without a parent still gets ordinal 1, though nothing lists it.
    EXPECT_EQ(orphanPass->ChildIndex, 1);
    EXPECT_EQ(orphanPass->Kind, 0) << "no parent to take the other side of";
    EXPECT_FALSE(add(tree, 4, 4, 4, 5));
    // Kind 4 at depth 5 would accept a parent at depth 4 or 5, but the depths so far are 0, 1 and
    // 3. The missing parent is dealt with before the kind, so the node gets 1 and not -1.
    EXPECT_EQ(tree.Current->ChildIndex, 1) << "a setup node without parent is no setup node";
    EXPECT_EQ(tree.FindParent(orphanPass), nullptr);
    EXPECT_EQ(tree.FindMoveParent(orphanPass), nullptr);
    EXPECT_EQ(black->ChildCount, 0);
    EXPECT_EQ(black->Children(), "");

    // The line goes on below the parentless node.
    EXPECT_FALSE(add(tree, 5, 5, 1, 4));
    ChessNode* below = tree.Current;
    EXPECT_EQ(tree.FindParent(below), orphanPass);
    EXPECT_EQ(orphanPass->Children(), "5,5");
    EXPECT_EQ(below->ChildIndex, 1);
    tree.Current = orphanPass;
    // The setup-kind node in between also has ordinal 1, but at depth 5; the look-up wants depth
    // 4, one below the pass node.
    EXPECT_EQ(tree.FindChild(1), below);
}

// FindChild takes the first later node one level down that has the wanted ordinal, and does not
// stop where the branch ends. Callers have to stay within ChildCount to get a child of Current.
TEST(NodeTree, FindChildWalksOnPastTheOwnBranch) {
    TSgfParser tree;
    add(tree, 0, 0, 1, 1);
    ChessNode* a = tree.Current;
    add(tree, 1, 1, 2, 2);
    ChessNode* aChild = tree.Current;
    add(tree, 2, 2, 1, 1);
    ChessNode* b = tree.Current;
    add(tree, 3, 3, 2, 2);
    ChessNode* bFirst = tree.Current;
    add(tree, 4, 4, 2, 2);
    ChessNode* bSecond = tree.Current;

    tree.Current = a;
    EXPECT_EQ(tree.FindChild(1), aChild);
    // The node `a` has one child. The walk passes `b` and its first child and stops at 4,4, which
    // has depth 2 and ordinal 2.
    EXPECT_EQ(tree.FindChild(2), bSecond) << "ordinal above ChildCount: another branch's node";
    EXPECT_EQ(tree.FindChild(3), nullptr);
    EXPECT_EQ(tree.FindChild(0), nullptr);
    EXPECT_EQ(tree.Current, a) << "FindChild does not move Current";
    tree.Current = b;
    // The node 1,1 has the same depth and ordinal but stands before `b` in the list.
    EXPECT_EQ(tree.FindChild(1), bFirst) << "only nodes after Current count";
    tree.Current = aChild;
    EXPECT_EQ(tree.FindChild(1), nullptr);

    // A node appended after a look-up is found by the next one.
    tree.Current = tree.Root;
    // Asked before the node exists, so that a remembered "not found" would make the look-up after
    // the append fail.
    EXPECT_EQ(tree.FindChild(3), nullptr);
    add(tree, 5, 5, 1, 1);
    ChessNode* c = tree.Current;
    EXPECT_EQ(tree.Root->Children(), "0,0|2,2|5,5");
    tree.Current = tree.Root;
    EXPECT_EQ(tree.FindChild(3), c);

    tree.Current = nullptr;
    EXPECT_EQ(tree.FindChild(1), nullptr);
}

TEST(NodeTree, ClearReleasesTheNodesAndKeepsInfo) {
    TSgfParser tree;
    tree.Info.GameName = "kept";
    // Clearing a tree that never had a node must work as well.
    tree.Clear();
    EXPECT_EQ(tree.Root, nullptr);
    EXPECT_EQ(tree.Current, nullptr);
    EXPECT_EQ(tree.Count, 0);

    add(tree, 15, 3, 1, 1);
    add(tree, 16, 5, 2, 2);
    add(tree, 3, 3, 2, 2);
    tree.Current = tree.Root;
    // A look-up before Clear, so that anything kept from it would have to be dropped together with
    // the nodes.
    ASSERT_NE(tree.FindChild(1), nullptr);
    tree.Clear();
    EXPECT_EQ(tree.Root, nullptr);
    EXPECT_EQ(tree.Current, nullptr);
    EXPECT_EQ(tree.Count, 0);
    EXPECT_EQ(tree.Info.GameName, "kept");
    EXPECT_EQ(tree.FindChild(1), nullptr);

    // A fresh tree: nothing of the old one is found as a parent or child.
    EXPECT_FALSE(add(tree, 4, 4, 1, 2));
    EXPECT_EQ(tree.Current->ChildIndex, 1);
    // Depth 2 needs a parent at depth 1. The new tree has only its root at depth 0, so a result
    // other than null could only be a node of the old tree.
    EXPECT_EQ(tree.FindParent(tree.Current), nullptr);
    EXPECT_EQ(tree.Root->Children(), "");
    EXPECT_EQ(tree.Count, 1);
    tree.Current = tree.Root;
    EXPECT_EQ(tree.FindChild(1), nullptr);
}

// The tree built by walking the list for every look-up, as plainly as it can be said: the
// parent is the nearest earlier node one level up (or on the same level for kinds above 2),
// a child is the first later node one level down with the ordinal.
class ListWalkTree {
  public:
    // Nodes refer to each other by index in `list`, because adding to the vector can move them and
    // would leave pointers dangling.
    struct Node {
        int32_t X, Y, Kind, Depth;
        // Ordinal from 1 under the parent; -1 for a setup node, 1 also for a node without a
        // parent. The root keeps 0.
        int32_t ChildIndex = 0;
        int32_t ChildCount = 0;
        std::string Children, BlackStones, WhiteStones;
        std::u16string Comment;
    };
    std::vector<Node> list; // list order, the root first
    // Inserted pass nodes are included, the root is not.
    int32_t count = 0;

    // Returns -1 when no earlier node fits. The answer depends on the present Kind of node `i`, so
    // add() has to ask before it changes that kind.
    int findParent(int i) const {
        for (int j = i - 1; j >= 0; --j) {
            if (list[j].Depth == list[i].Depth - 1 ||
                (list[i].Kind > 2 && list[j].Depth == list[i].Depth))
                return j;
        }
        return -1;
    }
    // Setup nodes are stepped over by their ChildIndex of -1, not by their kind: a node of kind 4
    // that found no parent has 1 and ends the walk.
    int findMoveParent(int i) const {
        int p = findParent(i);
        while (p >= 0 && list[p].ChildIndex == -1)
            p = findParent(p);
        return p;
    }
    // Ordinal -1 is a real question: it finds the first later setup node one level down. Ordinal 0
    // finds nothing, since only the root has it and the search begins after `current`.
    int findChild(int current, int32_t ordinal) const {
        for (size_t j = size_t(current) + 1; j < list.size(); ++j) {
            if (list[j].ChildIndex == ordinal && list[j].Depth == list[current].Depth + 1)
                return int(j);
        }
        return -1;
    }

    // Returns whether a pass node was inserted. The node is appended first and then corrected in
    // place: kind, pass node, setup stones and ordinal, in that order.
    bool add(int32_t x, int32_t y, int32_t kind, int32_t depth, const std::string& black,
             const std::string& white, const std::u16string& comment) {
        if (list.empty()) list.push_back({20, 20, 0, 0, 0, 0, "", "", "", u""});
        list.push_back({x, y, kind, depth, 0, 0, "", black, white, comment});
        ++count;
        const int n = int(list.size()) - 1;
        // Looked up with the kind as given. A pass node still has 0 here and a setup node 4 or 5,
        // which decides whether its own depth counts.
        int p = findParent(n);
        if (p < 0) {
            list[n].ChildIndex = 1;
            return false;
        }
        // Under black this gives 0, under white -1, under a setup node of kind 4 it gives -3. No
        // whole number equals one minus itself, so such a node never gets a pass node inserted
        // before it.
        if (kind == 0) list[n].Kind = 1 - list[p].Kind;
        // The upper limit lets setup nodes of one kind follow each other without a pass node
        // between them.
        if (list[n].Kind == list[p].Kind && list[n].Kind <= 2) {
            // The pass node takes the depth the move was given, and starts with ChildCount 1 and
            // the move's point as its only child.
            Node pass{19, 19, 1 - list[p].Kind, list[p].Depth + 1, 0, 1, item(list[n].X, list[n].Y),
                      "", "", u"脱先"};
            pass.ChildIndex = registerChild(list[p], "19,19");
            list[n].Depth += 1;
            list[n].ChildIndex = 1;
            // This comes last: the insertion moves the new node to n + 1, so that list[n] is the
            // pass node from here on.
            list.insert(list.end() - 1, pass);
            ++count;
            return true;
        }
        // Setup nodes return before registerChild, so the parent's Children and ChildCount stay as
        // they were.
        if (list[n].Kind == 4 || list[n].Kind == 5) {
            list[n].ChildIndex = -1;
            return false;
        }
        // Going from the nearest setup node upwards gives the stones their order, nearest first.
        // The root ends the walk too, because its ChildIndex is 0.
        while (list[p].ChildIndex == -1) {
            if (list[p].Kind == 4) appendStone(list[n].BlackStones, list[p]);
            if (list[p].Kind == 5) appendStone(list[n].WhiteStones, list[p]);
            p = findParent(p);
            if (p < 0) { // the walk ends: the move hangs from nothing
                list[n].ChildIndex = 1;
                return false;
            }
        }
        // By now `p` is past the setup nodes, so the move is registered with the move or root
        // above them.
        list[n].ChildIndex = registerChild(list[p], item(list[n].X, list[n].Y));
        return false;
    }

  private:
    static std::string item(int32_t x, int32_t y) {
        return std::to_string(x) + "," + std::to_string(y);
    }
    // The new count serves as the child's ordinal, so ordinals start at 1 and follow the order of
    // adding.
    static int32_t registerChild(Node& parent, const std::string& point) {
        parent.Children += (parent.ChildCount == 0 ? "" : "|") + point;
        return ++parent.ChildCount;
    }
    static void appendStone(std::string& stones, const Node& setup) {
        // An empty list is blank as well, since all_of is true for no characters. The cast keeps
        // bytes from 0x80 up from being negative, and so blank, where char is signed.
        const bool blank = std::all_of(stones.begin(), stones.end(),
                                       [](char c) { return static_cast<unsigned char>(c) <= 32; });
        stones = blank ? item(setup.X, setup.Y) : stones + "|" + item(setup.X, setup.Y);
    }
};

::testing::AssertionResult sameTree(TSgfParser& tree, const ListWalkTree& expected) {
    const std::vector<ChessNode*> nodes = listOf(tree);
    if (nodes.size() != expected.list.size())
        return ::testing::AssertionFailure()
               << nodes.size() << " nodes in the list, " << expected.list.size() << " expected";
    if (tree.Count != expected.count)
        return ::testing::AssertionFailure()
               << "Count " << tree.Count << ", " << expected.count << " expected";
    // Turns an index of the plain tree into the node at the same place in the real list, and -1
    // into null, so that both results can be compared directly.
    auto at = [&](int index) { return index < 0 ? nullptr : nodes[size_t(index)]; };
    // The FindChild checks below have to move Current. It is put back at the end, so a passing
    // comparison in the middle of building leaves the tree as it was.
    ChessNode* const current = tree.Current;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ChessNode& got = *nodes[i];
        const ListWalkTree::Node& want = expected.list[i];
        auto failure = [&] { return ::testing::AssertionFailure() << "node " << i << ": "; };
        if (got.Prev != (i ? nodes[i - 1] : nullptr)) return failure() << "Prev";
        if (got.X != want.X || got.Y != want.Y)
            return failure() << "point " << got.X << "," << got.Y << ", " << want.X << "," << want.Y
                             << " expected";
        if (got.Kind != want.Kind)
            return failure() << "Kind " << got.Kind << ", " << want.Kind << " expected";
        if (got.Depth != want.Depth)
            return failure() << "Depth " << got.Depth << ", " << want.Depth << " expected";
        if (got.ChildIndex != want.ChildIndex)
            return failure() << "ChildIndex " << got.ChildIndex << ", " << want.ChildIndex
                             << " expected";
        if (got.ChildCount != want.ChildCount || got.Children() != want.Children)
            return failure() << "Children " << got.Children() << ", " << want.Children
                             << " expected";
        if (got.BlackStones() != want.BlackStones || got.WhiteStones() != want.WhiteStones)
            return failure() << "stones " << got.BlackStones() << " / " << got.WhiteStones() << ", "
                             << want.BlackStones << " / " << want.WhiteStones << " expected";
        if (got.Comment() != want.Comment) return failure() << "Comment";
        if (tree.FindParent(&got) != at(expected.findParent(int(i))))
            return failure() << "FindParent";
        if (tree.FindMoveParent(&got) != at(expected.findMoveParent(int(i))))
            return failure() << "FindMoveParent";
        tree.Current = nodes[i];
        // The range goes past both ends of the real ordinals: -1 asks for setup nodes, 0 for
        // nothing, and the two above ChildCount for nodes of other branches.
        for (int32_t ordinal = -1; ordinal <= got.ChildCount + 2; ++ordinal) {
            if (tree.FindChild(ordinal) != at(expected.findChild(int(i), ordinal))) {
                tree.Current = current;
                return failure() << "FindChild(" << ordinal << ")";
            }
        }
    }
    tree.Current = current;
    return ::testing::AssertionSuccess();
}

TEST(NodeTree, MatchesTheListWalksOnRandomTrees) {
    // Ordinary trees, and shapes that take the look-ups past their tables for the usual
    // depths and child counts: a line thousands of moves deep with jumps far down, and hundreds
    // of children under one node.
    struct Shape {
        const char* name;
        int32_t startDepth;
        // Changes of depth from one node to the next, picked with equal chance; a repeated entry
        // is more likely. In "wide" eight of ten are 0, which piles up siblings.
        std::vector<int32_t> steps;
        int nodes;
        uint32_t seeds;
    };
    const Shape shapes[] = {
        {"ordinary", 0, {-3, -2, -1, 0, 0, 1, 1, 1, 1, 2}, 300, 30},
        {"deep", 4080, {-2, -1, 0, 1, 1, 1, 1, 1, 9000, -9000}, 300, 10},
        {"wide", 1, {0, 0, 0, 0, 0, 0, 0, 0, 1, -1}, 700, 3},
    };
    // Both colours stand twice, so on average four nodes in seven are moves and two in seven are
    // setup nodes.
    constexpr int32_t kinds[] = {0, 1, 1, 2, 2, 4, 5};
    for (const Shape& shape : shapes) {
        for (uint32_t seed = 1; seed <= shape.seeds; ++seed) {
            SCOPED_TRACE(std::string(shape.name) + " seed " + std::to_string(seed));
            // The raw numbers of this generator are fixed by the C++ standard, so a seed gives the
            // same sequence everywhere. Adding or reordering a draw in the loop changes every tree
            // after it.
            std::mt19937 random(seed);
            auto pick = [&](auto& table) { return table[random() % std::size(table)]; };
            TSgfParser tree;
            ListWalkTree expected;
            int32_t depth = shape.startDepth;
            for (int i = 1; i <= shape.nodes; ++i) {
                const int32_t x = int32_t(random() % 19);
                const int32_t y = int32_t(random() % 19);
                const int32_t kind = pick(kinds);
                // Depth 0 is allowed: a move there finds no parent, while a setup node accepts the
                // root, which has the same depth.
                depth = std::max(0, depth + pick(shape.steps));
                const std::string black = random() % 8 == 0 ? "0,0" : "";
                // A blank list that is not empty, so that replacing it by the first collected
                // stone is tried as well.
                const std::string white = random() % 8 == 0 ? " " : "";
                const std::string comment = "n" + std::string(1, char('a' + i % 26));
                // Moving Current (as the browser does) must not change where nodes go.
                if (tree.Root && random() % 16 == 0) {
                    const std::vector<ChessNode*> nodes = listOf(tree);
                    tree.Current = nodes[random() % nodes.size()];
                    tree.FindChild(1); // and a look-up in between
                }

                const bool gotPass =
                    tree.AddNode(x, y, kind, depth, comment, "", "", "", "", black, white);
                const bool wantPass = expected.add(x, y, kind, depth, black, white,
                                                   std::u16string(comment.begin(), comment.end()));
                ASSERT_EQ(gotPass, wantPass) << "AddNode " << i;
                // An inserted pass node moves the new node one level down. If depth 2 was asked
                // for and became 3, a next step of 1 has to give 4, not 3.
                depth = expected.list.back().Depth;
                // The comparison walks the list anew for each node and ordinal, so it is done
                // every hundred nodes and at the end, not after each one.
                if (i % 100 == 0 || i == shape.nodes) {
                    ASSERT_TRUE(sameTree(tree, expected)) << "after " << i;
                }
            }
        }
    }
}

} // namespace
} // namespace malvoren
