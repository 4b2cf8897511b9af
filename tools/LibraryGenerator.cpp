// SPDX-License-Identifier: GPL-3.0-or-later
// Joseki-shaped libraries for measuring the reader. Everything is written in the library's own
// dialect, so that what is generated is exactly what loads: one node a line, its move property
// first, every further property straight after a "]", GBK comments, CRLF line ends.

#include "LibraryGenerator.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <iconv.h>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace malvoren::bench {

namespace {

constexpr int kTopLevels = 3; // the first three levels branch three ways
constexpr int kShallowestLeaf = 8;
constexpr int kDeepestLeaf = 20;
constexpr int kMaxWidth = 8;

// Chances, per mille, per node written.
constexpr int kCommentChance = 350;
constexpr int kLabelChance = 80;
constexpr int kStoneListChance = 20; // AB/AW after the move value: the node's own stones
constexpr int kSetupChance = 15;     // a setup node (AB/AW first) before the next move
constexpr int kTenukiChance = 20;    // the side to play answers elsewhere
constexpr int kEmptyMoveChance = 5;  // B[] / W[]: a pass written as a move
constexpr int kSideVariationChance = 120;
constexpr int kMoveBeforeBranchChance = 350;

constexpr size_t kFlushSize = size_t(1) << 16;

// splitmix64: small, fast, and the same stream on every platform (the standard distributions
// are not).
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int64_t below(int64_t bound) { return int64_t(next() % uint64_t(bound)); }
    int64_t between(int64_t low, int64_t high) { return low + below(high - low + 1); }
    bool perMille(int chance) { return below(1000) < chance; }
    template <typename T, size_t N>
    const T& pick(const std::array<T, N>& items) {
        return items[size_t(below(int64_t(N)))];
    }
    const std::string& pick(const std::vector<std::string>& items) {
        return items[size_t(below(int64_t(items.size())))];
    }

  private:
    uint64_t state_;
};

std::string toGbk(std::string_view utf8) {
    const iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("This system's iconv cannot encode GBK.");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == size_t(-1)) throw std::runtime_error("A comment word does not encode as GBK.");
    out.resize(out.size() - outLeft);
    // A trail byte equal to "[" or "]" would end the value early; GB2312 text never has one.
    if (out.find_first_of("[]") != std::string::npos)
        throw std::logic_error("A comment word has a bracket byte in GBK.");
    return out;
}

// The words comments are made of, held as GBK bytes.
struct Vocabulary {
    std::vector<std::string> terms;
    std::vector<std::string> verdicts; // short notes that stand alone
    std::vector<std::string> joiners;
    std::vector<std::string> endings;
    std::string black;
    std::string white;
    std::string diagram;
    std::string comma;

    Vocabulary() {
        static constexpr std::array kTerms = {
            "定式",     "星位",   "小目",     "三三",     "目外",   "高目", "小飞挂", "一间高挂",
            "二间高挂", "一间夹", "二间夹",   "二间高夹", "三间夹", "尖顶", "托",     "扳",
            "退",       "长",     "立",       "虎",       "粘",     "断",   "打吃",   "提子",
            "征子",     "引征",   "枷",       "靠",       "压",     "爬",   "跳",     "飞",
            "大飞",     "拆二",   "拆三",     "点三三",   "脱先",   "先手", "后手",   "厚势",
            "实地",     "外势",   "好形",     "愚形",     "急所",   "大场", "打劫",   "劫材",
            "本手",     "妙手",   "俗手",     "恶手",     "缓着",   "过分", "稳健",   "积极",
            "变化",     "黑棋",   "白棋",     "角部",     "边上",   "中腹", "弱棋",   "眼位",
            "做活",     "封锁",   "出头",     "腾挪",     "弃子",   "整形", "反击",   "手筋",
            "余味",     "棋形",   "联络",     "切断",     "治孤",   "攻击", "夹击",   "侵消",
            "打入",     "官子",   "目数",     "局部",     "全局",   "配置", "简明",   "复杂",
            "常见",     "流行",   "新手",     "此时",     "至此",   "以下", "然后",   "如果",
            "因此",     "但是",   "应该",     "可以",     "不能",   "必须", "选择",   "一般",
            "重要",     "形成",   "告一段落",
        };
        static constexpr std::array kVerdicts = {
            "正解", "失败", "黑好", "白好", "两分", "黑稍好",   "白稍好",   "可以一战",
            "脱先", "本手", "过分", "俗手", "妙手", "定式完成", "另有变化", "参考",
        };
        static constexpr std::array kJoiners = {"", "", "，", "，", "的", "后", "是", "、"};
        static constexpr std::array kEndings = {"。", "。", "。", "。", "！", "？"};
        for (const char* term : kTerms)
            terms.push_back(toGbk(term));
        for (const char* verdict : kVerdicts)
            verdicts.push_back(toGbk(verdict));
        for (const char* joiner : kJoiners)
            joiners.push_back(toGbk(joiner));
        for (const char* ending : kEndings)
            endings.push_back(toGbk(ending));
        black = toGbk("黑");
        white = toGbk("白");
        diagram = toGbk("参考图");
        comma = toGbk("，");
    }
};

enum class Colour { Black, White };

Colour other(Colour colour) {
    return colour == Colour::Black ? Colour::White : Colour::Black;
}

struct Point {
    int x;
    int y;
};

// Nodes a full three-way tree holds from a node at `depth` down to the deepest leaf.
int64_t ternaryCapacity(int depth) {
    int64_t power = 1;
    for (int level = depth; level <= kDeepestLeaf && power < (int64_t(1) << 50); ++level)
        power *= 3;
    return (power - 1) / 2;
}

// A subtree starting at `depth` that holds at most this many nodes can always be branched so
// that its lines end by the deepest leaf depth, with room to spare for uneven shares.
int64_t comfortable(int depth) {
    return std::max<int64_t>(1, ternaryCapacity(depth) / 4);
}

class LibraryWriter {
  public:
    LibraryWriter(std::ostream& out, uint64_t seed) : out_(out), random_(seed) {}

    LibraryFigures write(int64_t targetNodes) {
        gameInfo();
        if (targetNodes > 0) {
            const int width = chooseWidth(targetNodes, 0);
            branches(targetNodes, 0, Colour::Black, width);
        }
        put(")\r\n");
        ++figures_.lines;
        flush();
        out_.flush();
        return figures_;
    }

  private:
    // The first node: game information and the library's own comment. It holds no move, so it
    // makes no node; its comment is the one shown for the root.
    void gameInfo() {
        put("(;GM[1]FF[4]CA[gb2312]AP[malvoren-libgen:1]SZ[19]");
        newLine();
        put("GN[");
        put(toGbk("定式库（基准测试）"));
        put("]EV[");
        put(toGbk("生成的定式库"));
        put("]PB[");
        put(toGbk("黑方"));
        put("]PW[");
        put(toGbk("白方"));
        put("]DT[2024-01-01]PC[");
        put(toGbk("本机"));
        put("]");
        newLine();
        put("C[");
        put(toGbk("本定式库由程序生成，只用于测量读取速度。"));
        newLine();
        put(toGbk("各变化的着法和解说都是随机的。"));
        put("]");
    }

    // How many variations follow the node just written at `depth`, with `left` nodes still to
    // write below it.
    int chooseWidth(int64_t left, int depth) {
        const int64_t minShare = std::max(1, kShallowestLeaf - depth);
        int64_t width;
        if (depth < kTopLevels) {
            width = 3;
        } else if (left <= kDeepestLeaf - depth) {
            // It fits in one line; now and then a side variation.
            width = random_.perMille(kSideVariationChance) ? 2 : 1;
        } else if (left <= comfortable(depth + 1) && random_.perMille(kMoveBeforeBranchChance)) {
            width = 1;
        } else {
            width = random_.perMille(550) ? 2 : 3;
            const int64_t room = comfortable(depth + 1);
            width = std::max(width, (left + room - 1) / room);
        }
        // Every variation must be long enough to reach the shallowest leaf depth.
        width = std::min({width, left / minShare, int64_t(kMaxWidth)});
        return int(std::max<int64_t>(width, 1));
    }

    // Splits `left` nodes into `width` variations below the node at `depth`; the first one, the
    // main line, gets the rounding.
    void branches(int64_t left, int depth, Colour toPlay, int width) {
        const int64_t minShare = std::max(1, kShallowestLeaf - depth);
        std::array<int64_t, kMaxWidth> weights{};
        int64_t weightSum = 0;
        for (int i = 0; i < width; ++i) {
            weights[size_t(i)] = random_.between(70, 130);
            weightSum += weights[size_t(i)];
        }
        const int64_t spare = left - width * minShare;
        std::array<int64_t, kMaxWidth> shares{};
        int64_t given = 0;
        for (int i = 0; i < width; ++i) {
            shares[size_t(i)] = minShare + spare * weights[size_t(i)] / weightSum;
            given += shares[size_t(i)];
        }
        shares[0] += left - given;

        // The library's first moves are the usual corner openings.
        const std::vector<Point> firstMoves =
            depth == 0 && width <= int(kOpenings.size())
                ? std::vector<Point>(kOpenings.begin(), kOpenings.begin() + width)
                : distinctCornerPoints(width);
        for (int i = 0; i < width; ++i) {
            variation(shares[size_t(i)], depth, toPlay, firstMoves[size_t(i)]);
            put(")");
        }
    }

    // One variation of `left` nodes hanging from a node at `depth`, from its "(" to just before
    // its ")".
    void variation(int64_t left, int depth, Colour toPlay, Point first) {
        newLine();
        put("(");
        // Below the top levels a variation may start with setup stones too; they go to the
        // first move of every variation that follows, as the reader finds parents by depth.
        const int openingStones = depth >= kTopLevels ? maybeSetupNode(left, depth, true) : 0;
        left -= openingStones;
        moveNode(toPlay, first, openingStones == 0, false);
        left -= 1;
        depth += 1;
        toPlay = other(toPlay);
        for (;;) {
            if (left == 0) {
                leaf(depth);
                return;
            }
            const int width = chooseWidth(left, depth);
            if (width > 1) {
                branches(left, depth, toPlay, width);
                return;
            }

            const int stones = maybeSetupNode(left, depth, false);
            left -= stones;
            const bool afterSetup = stones > 0;

            // The side to play answers elsewhere: the other side moves again, and the reader puts
            // a pass between the two. Only where the rest of the line fits, as it costs two.
            const bool fitsLine = left <= kDeepestLeaf - depth;
            if (!afterSetup && fitsLine && left >= 2 && random_.perMille(kTenukiChance)) {
                moveNode(other(toPlay), cornerPoint(), false, false);
                ++figures_.nodes; // the pass
                ++figures_.tenukis;
                left -= 2;
                depth += 2;
                continue;
            }

            moveNode(toPlay, cornerPoint(), false, random_.perMille(kEmptyMoveChance));
            left -= 1;
            depth += 1;
            toPlay = other(toPlay);
        }
    }

    // Now and then a setup node before the next move, with `left` nodes still to write below
    // the node at `depth`. It costs nodes but no depth, so it is only written where the line
    // still reaches the shallowest leaf depth after it. Returns its stones.
    int maybeSetupNode(int64_t left, int depth, bool onOpenLine) {
        if (!random_.perMille(kSetupChance)) return 0;
        const int stones = int(random_.between(1, 3));
        if (left - stones < std::max(1, kShallowestLeaf - depth)) return 0;
        setupNode(random_.perMille(500) ? Colour::Black : Colour::White, stones, onOpenLine);
        return stones;
    }

    // A move node; the line it starts on is already begun when `onOpenLine` is set.
    void moveNode(Colour colour, Point at, bool onOpenLine, bool empty) {
        if (!onOpenLine) newLine();
        put(colour == Colour::Black ? ";B[" : ";W[");
        if (!empty) putPoint(at);
        put("]");
        ++figures_.nodes;

        // The other properties, in a varying order; each follows a "]", as the reader needs.
        const bool withLabels = random_.perMille(kLabelChance);
        const bool withStones = random_.perMille(kStoneListChance);
        const bool withComment = random_.perMille(kCommentChance);
        const bool commentFirst = random_.perMille(300);
        if (withComment && commentFirst) comment();
        if (withLabels) labels();
        if (withStones) stoneList();
        if (withComment && !commentFirst) comment();
    }

    // AB or AW first in a node: each stone becomes a node of its own, which the next move
    // collects.
    void setupNode(Colour colour, int stones, bool onOpenLine) {
        if (!onOpenLine) newLine();
        put(colour == Colour::Black ? ";AB" : ";AW");
        for (int i = 0; i < stones; ++i) {
            put("[");
            putPoint(boardPoint());
            put("]");
        }
        figures_.nodes += stones;
        figures_.setupStones += stones;
    }

    void stoneList() {
        put(random_.perMille(500) ? "AB" : "AW");
        const int stones = int(random_.between(1, 3));
        for (int i = 0; i < stones; ++i) {
            put("[");
            putPoint(boardPoint());
            put("]");
        }
        figures_.listStones += stones;
    }

    void labels() {
        put("LB");
        const int count = int(random_.between(1, 4));
        for (int i = 0; i < count; ++i) {
            put("[");
            putPoint(cornerPoint());
            put(":");
            const char letter[2] = {char('A' + i), '\0'};
            put(letter);
            put("]");
        }
        ++figures_.labelledNodes;
    }

    void comment() {
        std::string text;
        const int64_t kind = random_.below(1000);
        if (kind < 600) {
            shortNote(text);
        } else {
            // Medium notes, long explanations, and now and then one past the reader's
            // 1,000-byte value buffer.
            const int64_t length = kind < 920   ? random_.between(20, 120)
                                   : kind < 990 ? random_.between(300, 900)
                                                : random_.between(1000, 1500);
            while (int64_t(text.size()) < length) {
                if (!text.empty() && length >= 300 && random_.perMille(200)) {
                    text += "\r\n";
                    ++figures_.lines;
                }
                sentence(text);
            }
        }
        put("C[");
        put(text);
        put("]");
        ++figures_.comments;
        if (text.size() >= 300) ++figures_.longComments;
    }

    void shortNote(std::string& text) {
        switch (random_.below(4)) {
        case 0:
            text += random_.pick(words_.terms);
            break;
        case 1:
            text += random_.pick(words_.verdicts);
            break;
        case 2:
            moveReference(text);
            text += random_.pick(words_.terms);
            break;
        default:
            text += words_.diagram;
            text += std::to_string(random_.between(1, 12));
            break;
        }
    }

    void sentence(std::string& text) {
        if (random_.perMille(300)) {
            moveReference(text);
            text += words_.comma;
        }
        const int64_t count = random_.between(2, 5);
        for (int64_t i = 0; i < count; ++i) {
            text += random_.pick(words_.terms);
            if (i + 1 < count) text += random_.pick(words_.joiners);
        }
        text += random_.pick(words_.endings);
    }

    void moveReference(std::string& text) {
        text += random_.perMille(500) ? words_.black : words_.white;
        text += std::to_string(random_.between(1, 30));
    }

    // Moves stay in the upper right corner, as a joseki does.
    Point cornerPoint() { return {int(random_.between(9, 18)), int(random_.between(0, 9))}; }
    Point boardPoint() { return {int(random_.between(2, 16)), int(random_.between(2, 16))}; }

    // The star point, the 3-4 points, the 3-3 point, the 5-4 and 5-3 points.
    static constexpr std::array<Point, 7> kOpenings = {
        {{15, 3}, {16, 3}, {15, 2}, {16, 2}, {14, 3}, {15, 4}, {14, 2}}};

    std::vector<Point> distinctCornerPoints(int count) {
        std::vector<Point> points;
        while (int(points.size()) < count) {
            const Point candidate = cornerPoint();
            const bool taken = std::any_of(points.begin(), points.end(), [&](const Point& p) {
                return p.x == candidate.x && p.y == candidate.y;
            });
            if (!taken) points.push_back(candidate);
        }
        return points;
    }

    void leaf(int depth) {
        if (figures_.shallowestLeaf == 0 || depth < figures_.shallowestLeaf)
            figures_.shallowestLeaf = depth;
        figures_.deepestLeaf = std::max(figures_.deepestLeaf, depth);
    }

    void putPoint(Point at) {
        const char letters[3] = {char('a' + at.x), char('a' + at.y), '\0'};
        put(letters);
    }

    void newLine() {
        put("\r\n");
        ++figures_.lines;
    }

    void put(std::string_view text) {
        buffer_ += text;
        figures_.bytes += int64_t(text.size());
        if (buffer_.size() >= kFlushSize) flush();
    }

    void flush() {
        out_.write(buffer_.data(), std::streamsize(buffer_.size()));
        buffer_.clear();
    }

    std::ostream& out_;
    Random random_;
    Vocabulary words_;
    std::string buffer_;
    LibraryFigures figures_;
};

} // namespace

LibraryFigures writeLibrary(std::ostream& out, int64_t targetNodes, uint64_t seed) {
    LibraryWriter writer(out, seed);
    return writer.write(targetNodes);
}

std::string generateLibrary(int64_t targetNodes, uint64_t seed) {
    std::ostringstream out;
    writeLibrary(out, targetNodes, seed);
    return std::move(out).str();
}

LibraryFigures writeLibraryFile(const std::string& fileName, int64_t targetNodes, uint64_t seed) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write file " + fileName + ".");
    const LibraryFigures figures = writeLibrary(out, targetNodes, seed);
    out.close();
    if (!out) throw std::runtime_error("Cannot write file " + fileName + ".");
    return figures;
}

} // namespace malvoren::bench
