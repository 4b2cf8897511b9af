// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of joseki files written by others, as the SGF standard (FF[4]) means them: a game
// tree of nodes with properties, variations in parentheses, values in brackets with "\" escapes.
// It builds the same tree as the library reader, node by node in the order of the file, so that
// the browser, the study window and the tools see one kind of tree.

#include "Annotation.h"
#include "LibraryError.h"
#include "PointList.h"
#include "SgfParser.h"
#include "WrapInt.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace malvoren {

namespace {

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// What one node says, as far as the browser uses it.
struct NodeText {
    int32_t moveKind = 0; // NodeKind::BlackMove or WhiteMove; 0 for a node without a move
    int32_t x = PassCoord;
    int32_t y = PassCoord;
    bool moveValid = false;
    std::string comment;
    std::string labels;                                    // "pd:A|qf:B"
    std::string black;                                     // AB, as a point list text
    std::string white;                                     // AW
    std::string triangles;                                 // TR, as a point list text
    std::string squares;                                   // SQ
    std::string circles;                                   // CR
    std::string marks;                                     // MA
    std::vector<std::pair<std::string, std::string>> info; // root properties the tree keeps
    std::string size;                                      // SZ
    std::string player;                                    // PL
    uint16_t annotations = 0;

    // Empties every field and keeps the room the strings have grown, for the next node.
    void clear() {
        moveKind = 0;
        x = PassCoord;
        y = PassCoord;
        moveValid = false;
        for (std::string* text : {&comment, &labels, &black, &white, &triangles, &squares, &circles,
                                  &marks, &size, &player})
            text->clear();
        info.clear();
        annotations = 0;
    }
};

// A point list text as the tree keeps MA and SQ values; nothing at all for an empty one, so that
// a node without markup gets no markup record.
PaddedValues pointValues(std::string_view list) {
    return list.empty() ? PaddedValues() : PaddedValues(list);
}

// A point "pd" of a 19 x 19 board, or false.
bool boardPoint(std::string_view value, int32_t& x, int32_t& y) {
    if (value.size() != 2 || !isLower(value[0]) || !isLower(value[1])) return false;
    x = value[0] - 'a';
    y = value[1] - 'a';
    return x < 19 && y < 19;
}

// Adds a point value, or a rectangle "aa:cc" of them, to a point list text.
void addPoints(std::string& list, std::string_view value) {
    const size_t colon = value.find(':');
    int32_t x1 = 0;
    int32_t y1 = 0;
    if (colon == std::string_view::npos) {
        if (boardPoint(value, x1, y1)) appendPoint(list, x1, y1);
        return;
    }
    int32_t x2 = 0;
    int32_t y2 = 0;
    if (!boardPoint(value.substr(0, colon), x1, y1) || !boardPoint(value.substr(colon + 1), x2, y2))
        return;
    for (int32_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int32_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            appendPoint(list, x, y);
}

class StandardReader {
  public:
    // `doubleByte`: the text is code page 936, whose characters of two bytes the reader steps over
    // whole; otherwise UTF-8, whose bytes of a character never look like "]" or "\\".
    StandardReader(TSgfParser& tree, std::string_view text, bool doubleByte)
        : tree_(tree), text_(text), doubleByte_(doubleByte) {
        // About one move in every 60 bytes of a dictionary.
        seenMoves_.reserve(text.size() / 60);
    }

    // Reads the first game tree; returns how many game trees the text holds.
    int32_t run() {
        const size_t start = text_.find('(');
        if (start == std::string_view::npos) throw LibraryError(LibraryProblem::NotSgf, {});
        at_ = start;
        readGameTree();
        int32_t trees = 1;
        // The rest: further game trees, counted only.
        for (;;) {
            skipBlanks();
            if (at_ >= text_.size() || text_[at_] != '(') break;
            skipGameTree();
            ++trees;
        }
        return trees;
    }

  private:
    // A variation's state: what its parentheses save and restore.
    struct Frame {
        int32_t parent;                  // the move the variation goes on from, or -1 for the root
        int32_t depth = 0;               // streaming: that move's depth in the tree
        const ChessNode* node = nullptr; // streaming: that move's node, null for the root
        std::string black; // setup stones of move-less nodes, waiting for the next move
        std::string white;
        std::string comment;
    };

    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }

    // The first game tree, iteratively: variations may nest as deep as the file is long.
    void readGameTree() {
        std::vector<Frame> frames;
        Frame current{-1, 0, nullptr, {}, {}, {}};
        bool seenRoot = false;
        int32_t open = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '(') {
                ++at_;
                ++open;
                frames.push_back(current);
            } else if (c == ')') {
                ++at_;
                --open;
                if (!frames.empty()) {
                    current = std::move(frames.back());
                    frames.pop_back();
                }
                if (open == 0) return;
            } else if (c == ';' || (!seenRoot && isUpper(c))) {
                // A root written without its ";" is read as the root all the same.
                if (c == ';') ++at_;
                readNode();
                if (!seenRoot) {
                    seenRoot = true;
                    takeRoot(current);
                } else {
                    takeNode(current);
                }
            } else if (c == '[') {
                ++at_; // a value outside any node
                skipValue();
            } else {
                ++at_; // anything else between nodes
            }
        }
    }

    void skipGameTree() {
        int32_t open = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '[') {
                skipValue();
            } else if (c == '(') {
                ++open;
            } else if (c == ')') {
                if (--open == 0) return;
            }
        }
    }

    void skipValue() {
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '\\' || (doubleByte_ && static_cast<unsigned char>(c) >= 0x81))
                ++at_; // an escaped character, or the second byte of a character
            else if (c == ']')
                return;
        }
    }

    // The value after "[": escapes resolved, an escaped line end (a soft break) dropped.
    // The value after "[", appended to `value`.
    void readValue(std::string& value) {
        const size_t size = text_.size();
        while (at_ < size) {
            size_t end = at_;
            while (end < size && text_[end] != '\\' && text_[end] != ']') {
                // In code page 936 a character's second byte may be "\\" or "]".
                if (doubleByte_ && static_cast<unsigned char>(text_[end]) >= 0x81 && end + 1 < size)
                    ++end;
                ++end;
            }
            value.append(text_.data() + at_, end - at_);
            at_ = end + 1;
            if (end >= size || text_[end] == ']') break;
            if (at_ >= size) break;
            const char escaped = text_[at_++];
            if (escaped == '\r' || escaped == '\n') {
                // "\" then a line end: the line end is no part of the text (CR LF as one).
                const char next = at_ < size ? text_[at_] : '\0';
                if ((next == '\r' || next == '\n') && next != escaped) ++at_;
                continue;
            }
            value += escaped;
        }
    }

    void readNode() {
        node_.clear();
        std::string name;
        for (;;) {
            skipBlanks();
            if (at_ >= text_.size()) return;
            const char c = text_[at_];
            if (isUpper(c)) {
                name.clear();
                // Lower-case letters in a name are an old form (FF[3]): left out.
                while (at_ < text_.size() && (isUpper(text_[at_]) || isLower(text_[at_]))) {
                    if (isUpper(text_[at_])) name += text_[at_];
                    ++at_;
                }
                skipBlanks();
                while (at_ < text_.size() && text_[at_] == '[') {
                    ++at_;
                    if (name == "C") {
                        // Comments, the bulk of a file, go where they are kept at once.
                        if (!node_.comment.empty()) node_.comment += '\n';
                        readValue(node_.comment);
                    } else {
                        value_.clear();
                        readValue(value_);
                        property(name, value_);
                    }
                    skipBlanks();
                }
            } else if (c == '[') {
                // A value without a name belongs to nothing.
                ++at_;
                skipValue();
            } else if (c == ';' || c == '(' || c == ')') {
                return;
            } else {
                ++at_;
            }
        }
    }

    void property(const std::string& name, const std::string& value) {
        if (addAnnotation(node_.annotations, name, value)) return;
        if ((name == "B" || name == "W") && node_.moveKind == 0) {
            node_.moveKind = name == "B" ? NodeKind::BlackMove : NodeKind::WhiteMove;
            int32_t x = 0;
            int32_t y = 0;
            if (value.empty() || value == "tt") {
                node_.moveValid = true; // a pass
            } else if (boardPoint(value, x, y)) {
                node_.x = x;
                node_.y = y;
                node_.moveValid = true;
            }
        } else if (name == "AB") {
            addPoints(node_.black, value);
        } else if (name == "AW") {
            addPoints(node_.white, value);
        } else if (name == "LB") {
            int32_t x = 0;
            int32_t y = 0;
            if (value.size() >= 3 && value[2] == ':' && boardPoint(value.substr(0, 2), x, y)) {
                if (!node_.labels.empty()) node_.labels += '|';
                node_.labels += value;
            }
        } else if (name == "TR") {
            addPoints(node_.triangles, value);
        } else if (name == "SQ") {
            addPoints(node_.squares, value);
        } else if (name == "CR") {
            addPoints(node_.circles, value);
        } else if (name == "MA") {
            addPoints(node_.marks, value);
        } else if (name == "SZ") {
            node_.size = value;
        } else if (name == "PL") {
            node_.player = value;
        } else if (name == "PB" || name == "PW" || name == "PC" || name == "RE" || name == "DT" ||
                   name == "EV" || name == "GN" || name == "BR" || name == "WR" || name == "GC") {
            node_.info.emplace_back(name, value);
        }
    }

    // The root's properties belong to the root: game information, its comment, who moves
    // first; its stones are shown with its first moves.
    void takeRoot(Frame& frame) {
        if (!node_.size.empty() && node_.size != "19" && node_.size != "19:19")
            throw LibraryError(LibraryProblem::BoardSize, {}, node_.size);
        InfoHeader& info = tree_.Info;
        info = InfoHeader();
        for (const auto& [name, value] : node_.info) {
            std::string& field = name == "PB"   ? info.PlayerBlack
                                 : name == "PW" ? info.PlayerWhite
                                 : name == "PC" ? info.Place
                                 : name == "RE" ? info.Result
                                 : name == "DT" ? info.Date
                                 : name == "EV" ? info.Event
                                 : name == "GN" ? info.GameName
                                 : name == "BR" ? info.BlackRank
                                 : name == "WR" ? info.WhiteRank
                                                : info.GameComment;
            field = value;
        }
        info.RootComment = node_.comment;
        if (node_.player == "W" || node_.player == "w") tree_.FirstKind = NodeKind::WhiteMove;
        playerGiven_ = !node_.player.empty();
        rootLabels_ = node_.labels;
        // A move in the root is a first move like any other.
        if (node_.moveKind != 0) {
            takeNode(frame);
            return;
        }
        frame.black = node_.black;
        frame.white = node_.white;
    }

    // A node below the root: a move becomes a node of the tree, carrying the stones of the
    // move-less nodes above it; a node without a move passes its stones (and a comment of its
    // own) on to the moves below.
    void takeNode(Frame& frame) {
        if (node_.moveKind == 0 || !node_.moveValid) {
            if (node_.annotations != 0)
                tree_.DroppedAnnotations = wrapAdd(tree_.DroppedAnnotations, 1);
            appendList(frame.black, node_.black);
            appendList(frame.white, node_.white);
            // The comment of a node that only says something goes with the next move; a node of
            // setup stones keeps its own, as the library's setup nodes do, which nothing shows.
            const bool setup = !node_.black.empty() || !node_.white.empty();
            if (!setup && !node_.comment.empty()) {
                if (!frame.comment.empty()) frame.comment += '\n';
                frame.comment += node_.comment;
            }
            return;
        }
        if (!firstMoveSeen_) {
            firstMoveSeen_ = true;
            if (!playerGiven_) tree_.FirstKind = node_.moveKind;
        }
        // The node's own comment, after what move-less nodes above it said (rarely anything).
        std::string joined;
        std::string_view comment = node_.comment;
        if (!frame.comment.empty()) {
            joined = std::move(frame.comment);
            frame.comment.clear();
            if (!node_.comment.empty()) {
                joined += '\n';
                joined += node_.comment;
            }
            comment = joined;
        }
        appendList(frame.black, node_.black);
        appendList(frame.white, node_.white);

        // One move twice from the same place, in two variations, is one node whose lines are
        // both: a dictionary often starts each family with the same first moves. A move that
        // brings setup stones is a position of its own and stays apart.
        const bool plain = frame.black.empty() && frame.white.empty();
        if (streaming_) {
            // Straight into the tree, in file order; a repeated move sends the reading back to
            // the start, to gather the moves first.
            const uint64_t id = uint64_t(reinterpret_cast<uintptr_t>(frame.node));
            const uint64_t move =
                (uint64_t(node_.moveKind) << 16) | (uint64_t(node_.x) << 8) | uint64_t(node_.y);
            if (plain && !seenMoves_.insert(id * 0x9E3779B97F4A7C15ULL ^ (move + 1)))
                throw Repeated();
            const int32_t depth = wrapAdd(frame.depth, 1);
            const bool passInserted =
                tree_.AddNode(node_.x, node_.y, node_.moveKind, depth, comment, node_.labels,
                              pointValues(node_.marks), pointValues(node_.squares), node_.triangles,
                              frame.black, frame.white);
            if (!node_.circles.empty() || node_.annotations != 0)
                tree_.addMarkup(*tree_.Current, {}, node_.circles, node_.annotations);
            frame.node = tree_.Current;
            frame.depth = passInserted ? wrapAdd(depth, 1) : depth;
            frame.black.clear();
            frame.white.clear();
            streamedMoves_ = true;
            return;
        }
        const uint64_t key = (uint64_t(uint32_t(frame.parent + 1)) << 24) |
                             (uint64_t(node_.moveKind) << 16) | (uint64_t(node_.x) << 8) |
                             uint64_t(node_.y);
        auto known = moveIndex_.end();
        bool added = true;
        if (plain) std::tie(known, added) = moveIndex_.try_emplace(key, int32_t(moves_.size()));
        const int32_t index = added ? int32_t(moves_.size()) : known->second;
        if (!added) {
            Move& move = moves_[size_t(known->second)];
            if (!comment.empty() && move.comment.find(comment) == std::string::npos) {
                if (!move.comment.empty()) move.comment += '\n';
                move.comment.append(comment);
            }
            if (move.labels.empty()) move.labels = node_.labels;
        } else {
            Move move;
            move.kind = node_.moveKind;
            move.x = node_.x;
            move.y = node_.y;
            move.comment = std::string(comment);
            move.labels = node_.labels;
            move.black = frame.black;
            move.white = frame.white;
            move.triangles = node_.triangles;
            move.squares = node_.squares;
            move.circles = node_.circles;
            move.marks = node_.marks;
            move.annotations = node_.annotations;
            if (frame.parent < 0) {
                rootChildren_.push_back(int32_t(moves_.size()));
            } else {
                moves_[size_t(frame.parent)].children.push_back(int32_t(moves_.size()));
            }
            moves_.push_back(std::move(move));
        }
        frame.parent = index;
        frame.black.clear();
        frame.white.clear();
    }

  public:
    // Every move into the tree, depth first in file order, so that each node's parent is the
    // nearest earlier node one move shallower, as the tree finds it.
    void emit() {
        struct Open {
            int32_t move;
            int32_t depth;
        };
        std::vector<Open> open;
        for (auto child = rootChildren_.rbegin(); child != rootChildren_.rend(); ++child)
            open.push_back({*child, 1});
        while (!open.empty()) {
            const Open at = open.back();
            open.pop_back();
            Move& move = moves_[size_t(at.move)];
            const bool passInserted =
                tree_.AddNode(move.x, move.y, move.kind, at.depth, move.comment, move.labels,
                              pointValues(move.marks), pointValues(move.squares), move.triangles,
                              move.black, move.white);
            if (!move.circles.empty() || move.annotations != 0)
                tree_.addMarkup(*tree_.Current, {}, move.circles, move.annotations);
            const int32_t below = wrapAdd(at.depth, passInserted ? 2 : 1);
            for (auto child = move.children.rbegin(); child != move.children.rend(); ++child)
                open.push_back({*child, below});
            // What is in the tree is not needed twice.
            move = Move();
        }
    }

    bool hasMoves() const { return streamedMoves_ || !moves_.empty(); }

    // Reading straight into the tree, until a move repeats.
    bool streaming_ = true;
    struct Repeated {};

  private:
    struct Move {
        int32_t kind = 0;
        int32_t x = PassCoord;
        int32_t y = PassCoord;
        std::string comment;
        std::string labels;
        std::string black;
        std::string white;
        std::string triangles;
        std::string squares;
        std::string circles;
        std::string marks;
        uint16_t annotations = 0;
        std::vector<int32_t> children;
    };
    std::vector<Move> moves_;
    std::vector<int32_t> rootChildren_;
    // The moves read so far, each by a hash of its place and move, in one flat table: no memory
    // of its own for each move. Two moves with one hash only send the reading to the slower
    // path that merges, which tells them apart.
    class HashSet {
      public:
        void reserve(size_t count) {
            size_t capacity = 64;
            while (capacity < count * 2)
                capacity *= 2;
            slots_.assign(capacity, 0);
        }
        // False when the hash was there already.
        bool insert(uint64_t hash) {
            if (hash == 0) hash = 1; // 0 marks a free slot
            if ((size_ + 1) * 2 > slots_.size()) grow();
            size_t at = mix(hash) & (slots_.size() - 1);
            while (slots_[at] != 0) {
                if (slots_[at] == hash) return false;
                at = (at + 1) & (slots_.size() - 1);
            }
            slots_[at] = hash;
            ++size_;
            return true;
        }

      private:
        static size_t mix(uint64_t hash) { return size_t(hash ^ (hash >> 29)); }
        void grow() {
            std::vector<uint64_t> old(std::max<size_t>(slots_.size() * 2, 64), 0);
            old.swap(slots_);
            size_ = 0;
            for (const uint64_t hash : old)
                if (hash != 0) insert(hash);
        }
        std::vector<uint64_t> slots_;
        size_t size_ = 0;
    };
    HashSet seenMoves_;
    bool streamedMoves_ = false;
    std::unordered_map<uint64_t, int32_t> moveIndex_;

    static void appendList(std::string& list, const std::string& more) {
        if (more.empty()) return;
        if (!list.empty()) list += '|';
        list += more;
    }

    TSgfParser& tree_;
    std::string_view text_;
    bool doubleByte_ = false;
    std::string value_; // the value being read, its room kept from one to the next
    size_t at_ = 0;
    NodeText node_;
    bool playerGiven_ = false;
    bool firstMoveSeen_ = false;

  public:
    std::string rootLabels_;
};

} // namespace

int32_t TSgfParser::ParseStandardText(std::string_view utf8) {
    return parseStandard(utf8, false);
}

int32_t TSgfParser::ParseStandardCp936(std::string_view text) {
    return parseStandard(text, true);
}

int32_t TSgfParser::parseStandard(std::string_view text, bool cp936) {
    Clear();
    Info = InfoHeader();
    FirstKind = NodeKind::BlackMove;
    Utf8Text = !cp936;
    OtherAuthor = true;
    // Most files repeat no move from one place: they go straight into the tree. A file that does
    // is read again, its moves gathered and merged first.
    int32_t trees = 0;
    bool streamed = true;
    try {
        StandardReader reader(*this, text, cp936);
        trees = reader.run();
        if (!reader.hasMoves()) throw LibraryError(LibraryProblem::NoMoves, {});
        if (!reader.rootLabels_.empty()) addMarkup(*Root, reader.rootLabels_, {});
    } catch (const StandardReader::Repeated&) {
        streamed = false;
    }
    if (!streamed) {
        Clear();
        Info = InfoHeader();
        Utf8Text = !cp936;
        OtherAuthor = true;
        StandardReader reader(*this, text, cp936);
        reader.streaming_ = false;
        trees = reader.run();
        if (!reader.hasMoves()) throw LibraryError(LibraryProblem::NoMoves, {});
        reader.emit();
        if (!reader.rootLabels_.empty()) addMarkup(*Root, reader.rootLabels_, {});
    }
    Current = Root;
    return trees;
}

} // namespace malvoren
