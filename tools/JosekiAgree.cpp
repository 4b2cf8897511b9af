// SPDX-License-Identifier: GPL-3.0-or-later
#include "JosekiAgree.h"

#include "BrowsingModel.h"
#include "PointList.h"
#include "SgfParser.h"

#include <algorithm>
#include <cstdio>

namespace malvoren {

namespace {

constexpr int32_t kLast = 18; // the last board line
constexpr int32_t kPass = PassCoord;

// ---- Reading a reference ------------------------------------------------------------------

class ReferenceReader {
  public:
    ReferenceReader(std::string name, std::string_view text) : text_(text) {
        tree_.name = std::move(name);
        tree_.nodes.emplace_back();
    }

    ReferenceTree read() {
        if (!skipToFirstTree()) return std::move(tree_);
        // Each open "(" remembers the move its variation hangs from.
        std::vector<int32_t> opened;
        int32_t last = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '(') {
                opened.push_back(last);
                ++at_;
            } else if (c == ')') {
                ++at_;
                if (opened.empty()) break; // the end of the first game tree
                last = opened.back();
                opened.pop_back();
                if (opened.empty()) break;
            } else if (c == ';') {
                ++at_;
                last = readNode(last);
            } else {
                ++at_;
            }
        }
        return std::move(tree_);
    }

  private:
    // The first "(" followed (blanks allowed) by ";".
    bool skipToFirstTree() {
        for (size_t open = text_.find('('); open != std::string_view::npos;
             open = text_.find('(', open + 1)) {
            const size_t next = text_.find_first_not_of(" \t\r\n", open + 1);
            if (next != std::string_view::npos && text_[next] == ';') {
                at_ = open;
                return true;
            }
        }
        return false;
    }

    // One node's properties; returns the node the next one hangs from.
    int32_t readNode(int32_t last) {
        std::string ident;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ';' || c == '(' || c == ')') break;
            if (c >= 'A' && c <= 'Z') {
                ident += c;
                ++at_;
            } else if (c >= 'a' && c <= 'z') {
                ++at_; // the lower-case letters of old long names
            } else if (c == '[') {
                const std::string value = readValue();
                if (ident == "B" || ident == "W") last = addMove(last, ident == "B" ? 1 : 2, value);
                // The further values of a list keep the identifier.
                const size_t next = text_.find_first_not_of(" \t\r\n", at_);
                if (next == std::string_view::npos || text_[next] != '[') ident.clear();
            } else {
                ++at_;
            }
        }
        return last;
    }

    // From "[" to past the matching "]", escapes resolved.
    std::string readValue() {
        std::string value;
        ++at_;
        while (at_ < text_.size() && text_[at_] != ']') {
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
            value += text_[at_++];
        }
        if (at_ < text_.size()) ++at_;
        return value;
    }

    int32_t addMove(int32_t parent, uint8_t colour, std::string_view value) {
        int32_t x = kPass;
        int32_t y = kPass;
        if (value.size() >= 2 && value != "tt") {
            x = value[0] - 'a';
            y = value[1] - 'a';
            if (x < 0 || x > kLast || y < 0 || y > kLast) return parent; // not a move we know
        }
        if (tree_.nodes[size_t(parent)].colour == colour)
            parent = addNode(parent, uint8_t(3 - colour), kPass, kPass);
        return addNode(parent, colour, x, y);
    }

    int32_t addNode(int32_t parent, uint8_t colour, int32_t x, int32_t y) {
        const auto index = int32_t(tree_.nodes.size());
        ReferenceTree::Node node;
        node.colour = colour;
        node.x = int8_t(x);
        node.y = int8_t(y);
        tree_.nodes.push_back(std::move(node));
        tree_.nodes[size_t(parent)].children.push_back(index);
        return index;
    }

    std::string_view text_;
    size_t at_ = 0;
    ReferenceTree tree_;
};

// ---- The walk -----------------------------------------------------------------------------

struct Point {
    int32_t x;
    int32_t y;
    bool operator==(const Point&) const = default;
};

// The eight symmetries of the board; passes stay passes.
Point transform(int32_t symmetry, Point p) {
    if (p.x == kPass) return p;
    if (symmetry & 4) std::swap(p.x, p.y);
    if (symmetry & 1) p.x = kLast - p.x;
    if (symmetry & 2) p.y = kLast - p.y;
    return p;
}

Point untransform(int32_t symmetry, Point p) {
    if (p.x == kPass) return p;
    if (symmetry & 1) p.x = kLast - p.x;
    if (symmetry & 2) p.y = kLast - p.y;
    if (symmetry & 4) std::swap(p.x, p.y);
    return p;
}

std::string letters(Point p) {
    return {char('a' + p.x), char('a' + p.y)};
}

// A place in one reference, seen through one symmetry.
struct State {
    int32_t reference;
    int32_t symmetry;
    int32_t node;
};

class Walk {
  public:
    Walk(std::string_view libraryText, const std::vector<ReferenceTree>& references)
        : references_(references) {
        tree_.ParseText(libraryText);
        result_.byDepth.resize(size_t(kAgreeDepth));
        for (Agreement::Row& row : result_.byDepth)
            row.knownBy.assign(references.size(), 0);
    }

    Agreement run() {
        if (tree_.Root == nullptr) return std::move(result_);
        std::vector<State> states;
        for (int32_t r = 0; r < int32_t(references_.size()); ++r)
            for (int32_t s = 0; s < 8; ++s)
                states.push_back({r, s, 0});
        BrowsingModel model(tree_);
        model_ = &model;
        walkFrom(2, states);
        return std::move(result_);
    }

  private:
    // The node on show is the model's, `colour` the colour of its move (white for the root),
    // `states` the places of the references that the line so far leads to.
    void walkFrom(int32_t colour, const std::vector<State>& states) {
        const ChessNode* node = model_->node();
        if (node->Depth >= kAgreeDepth) return;
        // A copy: the model's list changes as soon as it moves.
        const std::vector<Branch> branches = model_->branches();
        for (size_t k = 0; k < branches.size(); ++k) {
            const Branch& branch = branches[k];
            Point point{};
            if (branch.kind == Branch::Kind::Pass) {
                // Only the first pass is the one "脱先" follows.
                if (int(k) != model_->passBranch()) continue;
                point = {PassCoord, PassCoord};
            } else if (branch.kind == Branch::Kind::Point) {
                // The browser always takes the first branch on a point.
                if (model_->branchAt(branch.point) != int(k)) continue;
                point = {branch.point.col - 1, branch.point.row - 1};
            } else {
                continue;
            }
            const ChessNode* child = branch.node;
            if (child == nullptr || child->X != point.x || child->Y != point.y ||
                tree_.moveParentOf(child) != node)
                continue;
            if (!model_->playBranch(int(k)).accepted()) continue;
            const int32_t childColour = child->Kind == NodeKind::BlackMove   ? 1
                                        : child->Kind == NodeKind::WhiteMove ? 2
                                                                             : 3 - colour;
            line_.push_back(letters(point));
            visit(child, childColour, point, states);
            line_.pop_back();
            model_->stepBack();
        }
    }

    void visit(const ChessNode* child, int32_t colour, Point point,
               const std::vector<State>& states) {
        std::vector<State> next;
        std::vector<bool> known(references_.size(), false);
        for (const State& state : states) {
            const Point mapped = transform(state.symmetry, point);
            const ReferenceTree& reference = references_[size_t(state.reference)];
            for (const int32_t c : reference.nodes[size_t(state.node)].children) {
                const ReferenceTree::Node& move = reference.nodes[size_t(c)];
                if (move.colour != colour || move.x != mapped.x || move.y != mapped.y) continue;
                known[size_t(state.reference)] = true;
                next.push_back({state.reference, state.symmetry, c});
            }
        }

        Agreement::Row& row = result_.byDepth[size_t(child->Depth - 1)];
        ++row.moves;
        for (size_t r = 0; r < known.size(); ++r)
            row.knownBy[r] += known[r] ? 1 : 0;
        if (!next.empty()) {
            ++row.knownByAny;
        } else if (!states.empty()) {
            result_.departures.push_back(departure(states));
        }
        walkFrom(colour, next);
    }

    Agreement::Departure departure(const std::vector<State>& states) const {
        Agreement::Departure d;
        for (size_t i = 0; i < line_.size(); ++i)
            d.line += (i == 0 ? "" : " ") + line_[i];
        for (const State& state : states) {
            const ReferenceTree& reference = references_[size_t(state.reference)];
            for (const int32_t c : reference.nodes[size_t(state.node)].children) {
                const ReferenceTree::Node& move = reference.nodes[size_t(c)];
                const Point p = untransform(state.symmetry, {move.x, move.y});
                d.instead.push_back(std::string(move.colour == 1 ? "B " : "W ") + letters(p));
            }
        }
        std::sort(d.instead.begin(), d.instead.end());
        d.instead.erase(std::unique(d.instead.begin(), d.instead.end()), d.instead.end());
        return d;
    }

    const std::vector<ReferenceTree>& references_;
    TSgfParser tree_;
    BrowsingModel* model_ = nullptr;
    Agreement result_;
    std::vector<std::string> line_;
};

std::string percent(int64_t part, int64_t whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%",
                  whole == 0 ? 0.0 : 100.0 * double(part) / double(whole));
    return text;
}

void printRow(const std::string& label, const Agreement::Row& row, std::string& out) {
    out += label + '\t' + std::to_string(row.moves);
    for (const int64_t known : row.knownBy)
        out += '\t' + std::to_string(known);
    out += '\t' + std::to_string(row.knownByAny) + '\t' + percent(row.knownByAny, row.moves) + '\n';
}

} // namespace

ReferenceTree readReference(std::string name, std::string_view text) {
    return ReferenceReader(std::move(name), text).read();
}

Agreement::Row Agreement::total() const {
    Row sum;
    for (const Row& row : byDepth) {
        sum.moves += row.moves;
        sum.knownByAny += row.knownByAny;
        if (sum.knownBy.size() < row.knownBy.size()) sum.knownBy.resize(row.knownBy.size(), 0);
        for (size_t r = 0; r < row.knownBy.size(); ++r)
            sum.knownBy[r] += row.knownBy[r];
    }
    return sum;
}

Agreement agree(std::string_view libraryText, const std::vector<ReferenceTree>& references) {
    return Walk(libraryText, references).run();
}

void printAgreement(const Agreement& agreement, const std::vector<ReferenceTree>& references,
                    std::string& out) {
    for (size_t r = 0; r < references.size(); ++r)
        out += "reference R" + std::to_string(r + 1) + ": " + references[r].name + " (" +
               std::to_string(references[r].nodes.size() - 1) + " moves)\n";
    out += "depth\tmoves";
    for (size_t r = 0; r < references.size(); ++r)
        out += "\tR" + std::to_string(r + 1);
    out += "\tany\tshare\n";
    for (size_t d = 0; d < agreement.byDepth.size(); ++d)
        printRow(std::to_string(d + 1), agreement.byDepth[d], out);
    printRow("all", agreement.total(), out);
    out += "leaves the references: " + std::to_string(agreement.departures.size()) + " lines\n";
    for (const Agreement::Departure& d : agreement.departures) {
        out += "leaves: " + d.line + ": instead ";
        if (d.instead.empty()) out += "none (the references end here)";
        for (size_t i = 0; i < d.instead.size(); ++i)
            out += (i == 0 ? "" : ", ") + d.instead[i];
        out += '\n';
    }
}

} // namespace malvoren
