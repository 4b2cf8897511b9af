// SPDX-License-Identifier: GPL-3.0-or-later
// The library reader: one pass over the file's bytes, line by line. It is not a general SGF
// parser: it knows a fixed set of property letters by the characters just before and after them
// on the same line, and gives the tree its shape through a depth counter that each move and pass
// raises, "(" saves and ")" restores.

#include "Annotation.h"
#include "PointList.h"
#include "SgfParser.h"
#include "WrapInt.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace malvoren {

namespace {

constexpr int kNoChar = -1; // no character before or after, on this line

// What the value that ends at the next "]" belongs to.
enum State : int {
    None = 0,
    Black = 1,           // B
    White = 2,           // W
    Comment = 3,         // C
    BlackSetup = 4,      // AB first in a node
    WhiteSetup = 5,      // AW first in a node
    Label = 6,           // LB
    PlayerBlack = 7,     // PB
    PlayerWhite = 8,     // PW
    Place = 9,           // PC
    Result = 10,         // RE
    Date = 11,           // DT
    Event = 12,          // EV
    GameName = 13,       // GN
    BlackRank = 14,      // BR
    WhiteRank = 15,      // WR
    GameComment = 16,    // GC
    Mark = 17,           // MA
    Square = 18,         // SQ
    Pass = 20,           // TR, N, L, LB or a deep C first in a node
    Annotate = 23,       // TE, BM, DO, IT, GB, GW, DM, UC: what the file says of a move
    BlackStoneList = 21, // AB after another value
    WhiteStoneList = 22, // AW after another value
};

// The state a two-letter property starts, or None.
constexpr int pair(int first, int second) {
    return (first << 8) | second;
}
State twoLetterState(int first, int second) {
    if (second == kNoChar) return None;
    switch (pair(first, second)) {
    case pair('L', 'B'):
        return Label;
    case pair('P', 'B'):
        return PlayerBlack;
    case pair('P', 'W'):
        return PlayerWhite;
    case pair('P', 'C'):
        return Place;
    case pair('R', 'E'):
        return Result;
    case pair('D', 'T'):
        return Date;
    case pair('E', 'V'):
        return Event;
    case pair('G', 'N'):
        return GameName;
    case pair('B', 'R'):
        return BlackRank;
    case pair('W', 'R'):
        return WhiteRank;
    case pair('G', 'C'):
        return GameComment;
    case pair('M', 'A'):
        return Mark;
    case pair('S', 'Q'):
        return Square;
    case pair('T', 'E'):
    case pair('B', 'M'):
    case pair('D', 'O'):
    case pair('I', 'T'):
    case pair('G', 'B'):
    case pair('G', 'W'):
    case pair('D', 'M'):
    case pair('U', 'C'):
        return Annotate;
    default:
        return None;
    }
}

// An open file, closed when this goes.
struct FileHandle {
    int fd;
    ~FileHandle() { ::close(fd); }
};

// The file is read in pieces of this size (a smaller file in one piece of its own size), and each
// piece's complete lines go into the tree before the next piece is read, so that the whole text
// is never held at once.
constexpr size_t kPieceBytes = size_t(64) << 10;

// The position of the first c in bytes[from, limit), or limit. An empty text may have no bytes
// at all to point at, and memchr takes no null.
size_t findByte(const unsigned char* bytes, unsigned char c, size_t from, size_t limit) {
    if (from >= limit) return limit;
    const void* hit = std::memchr(bytes + from, c, limit - from);
    return hit ? size_t(static_cast<const unsigned char*>(hit) - bytes) : limit;
}

// Finds line ends with memchr, remembering the next CR and the next LF so that a file
// that uses only one of them is not searched to its end for the other on every line.
class LineEnds {
  public:
    LineEnds(const unsigned char* bytes, size_t size)
        : bytes_(bytes), size_(size), nextCr_(find('\r', 0)), nextLf_(find('\n', 0)) {}

    // The position of the first CR or LF at or after `from`, or the size of the text.
    size_t next(size_t from) {
        if (nextCr_ < from) nextCr_ = find('\r', from);
        if (nextLf_ < from) nextLf_ = find('\n', from);
        return nextCr_ < nextLf_ ? nextCr_ : nextLf_;
    }

  private:
    size_t find(unsigned char c, size_t from) const { return findByte(bytes_, c, from, size_); }

    const unsigned char* bytes_;
    size_t size_;
    size_t nextCr_;
    size_t nextLf_;
};

class LibraryReader {
  public:
    explicit LibraryReader(TSgfParser& tree) : tree_(tree) {}

    // Reads the complete lines at the start of `text` into the tree and returns how many bytes
    // they took. A line is complete once its end is seen: at a CR as the very last byte, the LF
    // of a CR LF may still be to come. With `last` the text runs to the end of the file and is
    // read whole, a final line without an end included.
    size_t feed(std::string_view text, bool last) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const size_t size = text.size();
        LineEnds ends(bytes, size);
        size_t pos = 0;
        // Lines end at CR LF, LF or CR; a final line without an end still counts.
        while (pos < size) {
            const size_t end = ends.next(pos);
            if (!last && (end == size || (bytes[end] == '\r' && end + 1 == size))) return pos;
            readLine(bytes + pos, end - pos);
            if (collecting_) {
                store('\r');
                store('\n');
            }
            if (end == size) return size;
            pos = (bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n') ? end + 2
                                                                                   : end + 1;
        }
        return pos;
    }

  private:
    static constexpr size_t kBufferSize = 1000;

    void readLine(const unsigned char* line, size_t length) {
        // The next "]" at or after j, searched for again only once j has passed it, so that a
        // line of many "[" and no "]" is not searched to its end from every one of them.
        size_t close = 0;
        bool closeFound = false;
        for (size_t j = 0; j < length; ++j) {
            const unsigned char c = line[j];
            if (skip_) {
                skip_ = false;
                continue;
            }
            if (inValue_ && c != '[' && c != ']') {
                // Inside a value only brackets matter: take the run up to the next one at once.
                // Most values are a few bytes (B[pd], LB[dd:A]): look at those bytes here
                // before handing a longer run to memchr.
                size_t end = j + 1;
                const size_t near = std::min(length, j + 16);
                while (end < near && line[end] != '[' && line[end] != ']')
                    ++end;
                if (end == near && end < length) {
                    if (!closeFound || close < end) {
                        close = findByte(line, ']', end, length);
                        closeFound = true;
                    }
                    end = findByte(line, '[', end, close);
                }
                if (inNode_ && collecting_) storeRun(line + j, end - j);
                j = end - 1;
                continue;
            }
            const int before = j > 0 ? line[j - 1] : kNoChar;
            const int after = j + 1 < length ? line[j + 1] : kNoChar;
            readChar(c, before, after);
        }
    }

    void readChar(unsigned char c, int before, int after) {
        if (c == '[')
            inValue_ = true;
        else if (c == ']')
            inValue_ = false;

        if (!inValue_) {
            if (c == '(') {
                flushPendingMove();
                depthStack_.push_back(depth_);
                return;
            }
            if (c == ')') {
                flushPendingMove();
                // A ")" without its "(" leaves the depth as it is.
                if (!depthStack_.empty()) {
                    depth_ = depthStack_.back();
                    depthStack_.pop_back();
                }
                inNode_ = false;
                startNode();
                return;
            }
            if (c == ';') {
                flushPendingMove();
                ++nodeCounter_;
                inNode_ = true;
                startNode();
                return;
            }
        }
        if (!inNode_) return;
        if (!inValue_ && state_ == None) {
            recognise(c, before, after);
            return;
        }
        if (c == '[') {
            // Every "[" starts a value afresh; there is no escape character.
            length_ = 0;
            collecting_ = true;
        } else if (c == ']') {
            collecting_ = false;
            finishValue(after);
        } else if (collecting_) {
            store(c);
        }
    }

    // Recognises a property at c. Every test runs; a later one replaces the state an earlier
    // one set.
    void recognise(unsigned char c, int before, int after) {
        // BM is an annotation, not a black move.
        if (c == 'B' && after != 'R' && after != 'M') {
            depth_ = wrapAdd(depth_, 1);
            state_ = Black;
        }
        if (c == 'W' && after != 'R') {
            depth_ = wrapAdd(depth_, 1);
            state_ = White;
        }
        if (c == 'C' && after != kNoChar && after != 'A') state_ = Comment;
        if (c == 'A' && (after == 'B' || after == 'W')) {
            // AB and AW make setup nodes only first in a node; after another value they add
            // to the node's own stone lists.
            const bool black = after == 'B';
            if (before == ';')
                state_ = black ? BlackSetup : WhiteSetup;
            else if (before == ']')
                state_ = black ? BlackStoneList : WhiteStoneList;
            skip_ = true;
        }
        if (const State id = twoLetterState(c, after); id != None) {
            state_ = id;
            if (id == Annotate) {
                annotationName_[0] = char(c);
                annotationName_[1] = char(after);
            }
            skip_ = true;
        }
        // A node whose first property is TR, N, L or LB, or C two moves deep or more, is how
        // the library writes a pass.
        if (c == 'T' && before == ';' && after == 'R') {
            depth_ = wrapAdd(depth_, 1);
            state_ = Pass;
            skip_ = true;
        }
        if (before == ';' && (c == 'N' || c == 'L' || (c == 'C' && depth_ >= 2))) {
            depth_ = wrapAdd(depth_, 1);
            state_ = Pass;
        }
    }

    void finishValue(int after) {
        const bool moreFollows = after == '[';
        switch (state_) {
        case Black:
        case White:
            decodeMovePoint();
            pendingKind_ = state_;
            state_ = None;
            break;
        case Comment: {
            const std::string_view value = trimmedValue();
            if (nodeCounter_ == 1)
                tree_.Info.RootComment = value;
            else
                comment_ = value;
            state_ = None;
            break;
        }
        case BlackSetup:
        case WhiteSetup:
            decodePoint(moveX_, moveY_);
            tree_.AddNode(moveX_, moveY_, state_, depth_, comment_, labels_, marks_, squares_,
                          triangles_, blackList_, whiteList_);
            state_ = moreFollows ? state_ : None;
            break;
        case Label:
            if (labelCount_ > 0) labels_ += '|';
            labels_ += trimmedValue();
            ++labelCount_;
            state_ = moreFollows ? state_ : None;
            break;
        case PlayerBlack:
        case PlayerWhite:
        case Place:
        case Result:
        case Date:
        case Event:
        case GameName:
        case BlackRank:
        case WhiteRank:
        case GameComment:
            infoField(state_) = wholeBuffer();
            state_ = None;
            break;
        case Mark:
            marks_.append(bufferedValue(), kBufferSize);
            state_ = moreFollows ? state_ : None;
            break;
        case Square:
            squares_.append(bufferedValue(), kBufferSize);
            state_ = moreFollows ? state_ : None;
            break;
        case Pass:
            tree_.AddNode(PassCoord, PassCoord, 0, depth_, {}, {}, {}, {}, {}, {}, {});
            state_ = None;
            break;
        case Annotate:
            addAnnotation(annotations_, std::string_view(annotationName_, 2), bufferedValue());
            state_ = None;
            break;
        case BlackStoneList:
        case WhiteStoneList: {
            int32_t x = 0;
            int32_t y = 0;
            decodePoint(x, y);
            std::string& list = state_ == BlackStoneList ? blackList_ : whiteList_;
            int& count = state_ == BlackStoneList ? blackCount_ : whiteCount_;
            if (count > 0) list += '|';
            list += pointItem(x, y);
            ++count;
            state_ = moreFollows ? state_ : None;
            break;
        }
        default:
            state_ = None;
            break;
        }
    }

    std::string& infoField(int state) {
        InfoHeader& info = tree_.Info;
        switch (state) {
        case PlayerBlack:
            return info.PlayerBlack;
        case PlayerWhite:
            return info.PlayerWhite;
        case Place:
            return info.Place;
        case Result:
            return info.Result;
        case Date:
            return info.Date;
        case Event:
            return info.Event;
        case GameName:
            return info.GameName;
        case BlackRank:
            return info.BlackRank;
        case WhiteRank:
            return info.WhiteRank;
        default:
            return info.GameComment;
        }
    }

    // A move or setup node waiting for the end of its library node is added now.
    void flushPendingMove() {
        if (pendingKind_ == Black || pendingKind_ == White) {
            if (tree_.AddNode(moveX_, moveY_, pendingKind_, depth_, comment_, labels_, marks_,
                              squares_, triangles_, blackList_, whiteList_))
                depth_ = wrapAdd(depth_, 1);
            if (annotations_ != 0) tree_.addMarkup(*tree_.Current, {}, {}, annotations_);
        } else if (annotations_ != 0) {
            tree_.DroppedAnnotations = wrapAdd(tree_.DroppedAnnotations, 1);
        }
        annotations_ = 0;
        pendingKind_ = 0;
    }

    void startNode() {
        state_ = None;
        pendingKind_ = 0;
        annotations_ = 0;
        comment_.clear();
        labels_.clear();
        marks_.clear();
        squares_.clear();
        triangles_.clear();
        blackList_.clear();
        whiteList_.clear();
        labelCount_ = 0;
        blackCount_ = 0;
        whiteCount_ = 0;
    }

    // The value buffer: the bytes stored so far, however many; read as if filler spaces followed
    // them up to 1000 bytes, the size of the buffer the library format was made for.
    void store(unsigned char c) {
        if (length_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
        buffer_[length_++] = char(c);
    }
    void storeRun(const unsigned char* run, size_t count) {
        if (length_ + count > buffer_.size())
            buffer_.resize(std::max(buffer_.size() * 2, length_ + count));
        std::memcpy(buffer_.data() + length_, run, count);
        length_ += count;
    }
    unsigned char bufferAt(size_t index) const {
        return index < length_ ? static_cast<unsigned char>(buffer_[index]) : ' ';
    }
    std::string_view bufferedValue() const { return std::string_view(buffer_.data(), length_); }
    std::string wholeBuffer() const {
        std::string value(bufferedValue());
        if (value.size() < kBufferSize) value.resize(kBufferSize, ' ');
        return value;
    }
    std::string_view trimmedValue() const {
        return trimControl(std::string_view(buffer_.data(), length_));
    }

    // A point from the first two bytes of the value: "a" is 0, "s" is 18, "tt" the pass 19,19.
    void decodePoint(int32_t& x, int32_t& y) const {
        x = int32_t(bufferAt(0)) - 97;
        y = int32_t(bufferAt(1)) - 97;
    }
    // An empty move value, B[] or W[], is how most files write a pass: it reads as 19,19.
    void decodeMovePoint() {
        if (length_ == 0) {
            moveX_ = PassCoord;
            moveY_ = PassCoord;
        } else {
            decodePoint(moveX_, moveY_);
        }
    }

    TSgfParser& tree_;

    bool inValue_ = false;
    bool inNode_ = false;
    bool skip_ = false;
    bool collecting_ = false;
    int state_ = None;
    std::string buffer_ = std::string(kBufferSize, '\0'); // grows for a longer value
    size_t length_ = 0;
    int32_t moveX_ = RootCoord;
    int32_t moveY_ = RootCoord;
    int pendingKind_ = 0;
    uint16_t annotations_ = 0; // of the node being read; a node without a move drops them
    char annotationName_[2] = {};
    int32_t depth_ = 0;
    std::vector<int32_t> depthStack_;
    int64_t nodeCounter_ = 0;

    std::string comment_;
    std::string labels_;
    PaddedValues marks_;
    PaddedValues squares_;
    std::string triangles_;
    std::string blackList_;
    std::string whiteList_;
    int labelCount_ = 0;
    int blackCount_ = 0;
    int whiteCount_ = 0;
};

} // namespace

void TSgfParser::Parse(const std::string& fileName) {
    Clear();
    // Not blocking in open(): a FIFO would wait there for a writer. Only a regular file is read,
    // as its descriptor says, not its name.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileOpenError(fileName);
    const FileHandle file{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) throw FileOpenError(fileName);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    // A regular file's size is known: one byte more lets the read that meets its end fit.
    size_t unread = info.st_size > 0 ? size_t(info.st_size) : 0; // as far as the size tells
    size_t capacity = unread < kPieceBytes ? unread + 1 : kPieceBytes;
    const InfoHeader infoBefore = Info;
    try {
        auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
        size_t held = 0;
        LibraryReader reader(*this);
        for (;;) {
            const ssize_t got = ::read(fd, buffer.get() + held, capacity - held);
            if (got < 0) {
                if (errno == EINTR) continue;
                Clear();
                Info = infoBefore;
                throw FileOpenError(fileName);
            }
            if (got == 0) break;
            held += size_t(got);
            unread -= std::min(unread, size_t(got));
            if (held < capacity) continue;
            // A full buffer: its complete lines go in, the rest moves to the front. When that
            // rest is more than half of it (a line longer than the piece), the buffer doubles, so
            // that no text is read over and over, but grows no larger than what is left of the
            // file as its size told; a file that grows while it is read doubles it all the same.
            const size_t used = reader.feed(std::string_view(buffer.get(), held), false);
            const size_t rest = held - used;
            if (rest > capacity / 2) {
                capacity = unread > 0 ? std::min(capacity * 2, rest + unread + 1) : capacity * 2;
                auto larger = std::make_unique_for_overwrite<char[]>(capacity);
                std::memcpy(larger.get(), buffer.get() + used, rest);
                buffer = std::move(larger);
            } else {
                std::memmove(buffer.get(), buffer.get() + used, rest);
            }
            held = rest;
        }
        reader.feed(std::string_view(buffer.get(), held), true);
    } catch (const std::bad_alloc&) {
        // Out of memory while reading: the tree goes, the program goes on.
        Clear();
        Info = infoBefore;
        throw LibraryError(LibraryProblem::OutOfMemory, fileName);
    }
}

void TSgfParser::ParseText(std::string_view text) {
    Clear();
    LibraryReader reader(*this);
    reader.feed(text, true);
}

} // namespace malvoren
