// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeReport.h"

#include "CodePage.h"
#include "PointList.h"

#include <iomanip>
#include <string_view>

namespace malvoren {

namespace {

// Keeps a value inside one tab-separated field on one line. The backslash is doubled so the result
// can be reversed: a real tab becomes `\t`, while a backslash followed by "t" becomes `\\t`.
std::string escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Narrow texts are code page 936 bytes; they are printed decoded.
std::string narrowField(std::string_view text, bool utf8 = false) {
    // Decoding comes before escaping because the second byte of a code page 936 character can be
    // 0x5C, the backslash; escaping raw bytes would split such a character. In UTF-8, every byte
    // of a multi-byte character is 0x80 or above.
    return escaped(utf8 ? std::string(text) : cp936ToUtf8(text));
}

std::string_view withoutTrailingControl(std::string_view text) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
    // text ending in Chinese would be eaten.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

bool isSetupNode(const ChessNode& node) {
    return node.ChildIndex == SetupChildIndex;
}
bool isPassPoint(const ChessNode& node) {
    return node.X == PassCoord && node.Y == PassCoord;
}

} // namespace

// Writes tab-separated records whose first field tells their kind: the info lines, one count line,
// then a line per node.
void dumpTree(const TSgfParser& tree, std::ostream& out) {
    const InfoHeader& info = tree.Info;
    const std::pair<const char*, const std::string*> fields[] = {
        {"Event", &info.Event},
        {"GameName", &info.GameName},
        {"PlayerBlack", &info.PlayerBlack},
        {"BlackRank", &info.BlackRank},
        {"PlayerWhite", &info.PlayerWhite},
        {"WhiteRank", &info.WhiteRank},
        {"Date", &info.Date},
        {"Place", &info.Place},
        {"Result", &info.Result},
        {"GameComment", &info.GameComment},
        {"RootComment", &info.RootComment},
    };
    for (const auto& [name, value] : fields)
        out << "info\t" << name << '\t' << narrowField(withoutTrailingControl(*value), tree.Utf8Text) << '\n';
    // Count leaves the root out but the node lines include it, so a count of 5 goes with indexes 0
    // to 5.
    out << "count\t" << tree.Count << '\n';

    int64_t index = 0;
    // Follows the reader's flat list, not the branches, so nodes that no walk from the root
    // reaches are printed too.
    for (const ChessNode* node = tree.Root; node; node = node->Next, ++index) {
        out << "node\t" << index << '\t' << node->X << '\t' << node->Y << '\t' << node->Kind << '\t'
            << node->Depth << '\t' << node->ChildIndex << '\t' << node->ChildCount << '\t'
            << narrowField(node->Children()) << '\t' << narrowField(node->Labels(), tree.Utf8Text) << '\t'
            << narrowField(tree.shownStoneList(*node, false)) << '\t'
            << narrowField(tree.shownStoneList(*node, true)) << '\t'
            << escaped(tree.Utf8Text ? std::string(node->CommentText())
                                     : utf16ToUtf8(node->Comment()))
            << '\n';
    }
}

TreeStats collectStats(const TSgfParser& tree) {
    TreeStats stats;
    stats.nodes = tree.Count;
    for (const ChessNode* node = tree.Root; node; node = node->Next) {
        const bool isRoot = node == tree.Root;
        // The setup test comes first, so a setup node is never tallied as a pass or a move,
        // whatever its coordinates.
        if (isSetupNode(*node))
            ++stats.setupNodes;
        else if (isPassPoint(*node))
            ++stats.passNodes;
        else if (!isRoot)
            ++stats.moveNodes;
        // A childless setup node ends no line of play and is left out; a root without children
        // counts as one leaf.
        if (!isSetupNode(*node) && node->ChildCount == 0) ++stats.leaves;
        if (node->Depth > stats.deepestLine) stats.deepestLine = node->Depth;
        if (!node->Labels().empty()) ++stats.labelledNodes;
        if (node->Annotations() != 0) ++stats.annotatedNodes;
        // The root's comment is kept in the header, and one made up only of trimmed characters
        // counts as none.
        const bool commented =
            isRoot ? !trimControl(tree.Info.RootComment).empty() : !node->CommentText().empty();
        if (commented) ++stats.commentedNodes;
    }
    return stats;
}

// One "name value" pair a line. The fixed one-decimal format, 12.36 giving 12.4, stays set on the
// caller's stream afterwards.
void printStats(const TreeStats& stats, double loadMilliseconds, std::ostream& out) {
    out << "nodes " << stats.nodes << '\n'
        << "move_nodes " << stats.moveNodes << '\n'
        << "pass_nodes " << stats.passNodes << '\n'
        << "setup_nodes " << stats.setupNodes << '\n'
        << "leaves " << stats.leaves << '\n'
        << "deepest_line " << stats.deepestLine << '\n'
        << "labelled_nodes " << stats.labelledNodes << '\n'
        << "annotated_nodes " << stats.annotatedNodes << '\n'
        << "commented_nodes " << stats.commentedNodes << '\n'
        << "load_ms " << std::fixed << std::setprecision(1) << loadMilliseconds << '\n';
}

} // namespace malvoren
