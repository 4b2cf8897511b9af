// SPDX-License-Identifier: GPL-3.0-or-later
// Plays bytes as what the browser and the study window do to their positions, in the order the
// windows call the rules, and checks after every operation what must hold whatever the user
// does.
//
// The input is a sequence of operations. The low four bits of a byte name the operation and the
// bytes after it are its operands, so that a seed can be written with these letters:
//
//   B r c n S..  browser click on the board (D, E and F too): save, place, and when the stone is
//                accepted the child node's n setup stones, then finish the move
//   P n S..      browser pass: save, the pass node's setup stones, pass
//   K n S..      browser step back, then the parent node's setup stones
//   H n S..      browser back to the start, then the root node's setup stones
//   A r c k      browser setup stone on its own
//   O            study window opened from the browser, which saves its position first
//   G r c        study click on the board (I and L too): save, play
//   M, N         study previous, next
//   J            study reset to the position it opened with
//   C            study window closed
//
// Space, tab, CR and LF do nothing, so that seeds can be laid out in lines. r and c are a row and
// a column: a byte below 224 counts modulo 32 ('a'..'s' are 1..19, '`' and 't' the ring around
// the board, 'u'..'\x7f' further out), a byte from 224 on is -32..-1. n is a count of setup
// stones, 0..3 ('0'..'3'), each S being "r c k". k is a colour: 'b' (an even byte) black, 'w'
// (an odd byte) white. An operation whose operands are cut off ends the input.

#include "FuzzEntries.h"

#include "BrowsingModel.h"
#include "Invariants.h"
#include "Position.h"
#include "StudyPosition.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace malvoren::fuzz {
namespace {

// What a history slot holds: the position without its move index.
struct Fields {
    StoneGrid stones;
    NumberGrid moveNumbers;
    uint8_t sideToMove;
    int32_t moveCounter;
    std::string koPoint;
    bool operator==(const Fields&) const = default;
};

Fields fieldsOf(const Position& position) {
    return {position.stones, position.moveNumbers, position.sideToMove, position.moveCounter,
            position.koPoint};
}

// What a new position holds, and every slot of its history with it.
const Fields& startFields() {
    static const Fields start = fieldsOf(*std::make_unique<Position>());
    return start;
}

// What the rules keep no record of but the checks need. It goes with a position into its history
// slots and comes back with them, since a restored position is what was saved.
struct Lineage {
    // No setup stone went on since the last reset. Setup stones are written without captures,
    // so a chain without a liberty is a fault only on a board made by placements alone.
    bool placementsOnly = true;
    // The points a capture emptied since the last reset: a captured stone's point keeps its move
    // number, so a number on an empty point is right only there.
    Grid<bool> captured{};
};

struct Slot {
    Fields fields;
    Lineage lineage;
};

// What the checks know of one position: its lineage and what was saved into each slot of its
// history. A slot that was never saved into still holds the start position.
struct Model {
    Lineage lineage;
    std::array<Slot, kHistorySlots + 1> slots; // index 0 is not used
    std::array<bool, kHistorySlots + 1> saved{};

    void clear() {
        lineage = {};
        saved.fill(false);
    }

    const Slot& slot(int32_t index) const {
        static const Slot start{startFields(), {}};
        return index >= 1 && index <= kHistorySlots && saved[size_t(index)] ? slots[size_t(index)]
                                                                            : start;
    }

    // What saveSnapshot does to the history, which ignores an index outside it.
    void record(int32_t index, const Fields& fields) {
        if (index < 1 || index > kHistorySlots) return;
        slots[size_t(index)] = {fields, lineage};
        saved[size_t(index)] = true;
    }

    // What Position::copyFrom takes over: the lineage and slots 1..moveIndex; the slots above
    // stay as they were.
    void takeOver(const Model& source, int32_t moveIndex) {
        lineage = source.lineage;
        for (size_t index = 1; index <= size_t(moveIndex) && index <= kHistorySlots; ++index) {
            saved[index] = source.saved[index];
            if (saved[index]) slots[index] = source.slots[index];
        }
    }
};

// The positions and their models outlive each input, so that an input does not take fresh
// memory for several whole histories (most of a run's time went to that under the sanitizers);
// every input still starts from a copy of a new position and an empty model.
struct Boards {
    Position fresh;
    Position browser;
    std::optional<StudyPosition> study;
    Model browserModel;
    Model studyModel;
    Model openingModel; // the study's copy taken at opening, which reset returns to
};

Boards& boards() {
    static const std::unique_ptr<Boards> boards = std::make_unique<Boards>();
    return *boards;
}

// The setup stones a node brings, as read from the operands.
struct SetupList {
    struct Stone {
        int32_t row;
        int32_t col;
        uint8_t code;
    };
    std::array<Stone, 3> stones;
    int32_t count = 0;
};

class Session {
  public:
    void run(const uint8_t* data, size_t size);

  private:
    // The operand reader; false once the input is used up.
    bool take(uint8_t& byte);
    bool takePoint(int32_t& row, int32_t& col);
    bool takeColour(uint8_t& code);
    bool takeSetupList(SetupList& list);

    [[noreturn]] void fail(const char* what) const;
    void require(bool holds, const char* what) const {
        if (!holds) fail(what);
    }

    // The window's saveSnapshot, recorded in the model. Right after it the slot holds what is
    // shown, so restoring it changes nothing.
    void save(Position& position, Model& model);
    void requireSlotHoldsShown(Position& position, const char* what);
    // After a slot came back: it must be what was saved there, lineage and all.
    void restored(const Position& position, Model& model, const char* what);
    void putSetupStone(int32_t row, int32_t col, uint8_t code);
    // The browser shows a node's setup stones through the browsing model's own step.
    void putSetupList(const SetupList& list);
    static std::vector<SetupStone> stonesOf(const SetupList& list);
    // What the stones must make of `fields`: each on-board stone in turn, without a number.
    Fields withSetup(Fields fields, const SetupList& list);
    // What placeStone (or play, which adds finishMove) must have done, given the fields and the
    // move index before it.
    void checkPlacement(const Position& position, Model& model, const Fields& before,
                        int32_t indexBefore, const Placement& placement);
    // A step back, Previous or Next (`step` -1 or +1), which returned `moved` where `possible`
    // says whether there was a slot to go to.
    void checkStep(const Position& position, Model& model, const Fields& before,
                   int32_t indexBefore, bool moved, bool possible, int32_t step);
    void checkFinished(const Position& position, const Fields& before, int32_t indexBefore,
                       const Placement& placement);
    void checkPosition(const Position& position, const Model& model);
    void checkAll();

    // The operations. Each returns false when its operands are cut off, which ends the input.
    bool browserClick();
    bool browserPass();
    bool browserStepBack();
    bool browserReset();
    bool browserSetupStone();
    bool studyOpen();
    bool studyPlay();
    bool studyStep(bool forward); // Previous or Next
    bool studyPrevious() { return studyStep(false); }
    bool studyNext() { return studyStep(true); }
    bool studyReset();
    bool studyClose() {
        study_.reset();
        return true;
    }

    // The operation of each value of a byte's low four bits, with the letter that names it.
    static constexpr std::array<bool (Session::*)(), 16> kOperations = {
        &Session::browserPass,       // P
        &Session::browserSetupStone, // A
        &Session::browserClick,      // B
        &Session::studyClose,        // C
        &Session::browserClick,      // D
        &Session::browserClick,      // E
        &Session::browserClick,      // F
        &Session::studyPlay,         // G
        &Session::browserReset,      // H
        &Session::studyPlay,         // I
        &Session::studyReset,        // J
        &Session::browserStepBack,   // K
        &Session::studyPlay,         // L
        &Session::studyPrevious,     // M
        &Session::studyNext,         // N
        &Session::studyOpen,         // O
    };

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t at_ = 0;
    size_t operation_ = 0; // counted from 1, for the failure message
    uint8_t opcode_ = 0;

    Position& browser_ = boards().browser;
    Model& browserModel_ = boards().browserModel;
    std::optional<StudyPosition>& study_ = boards().study;
    Model& studyModel_ = boards().studyModel;
    Model& openingModel_ = boards().openingModel;
    int32_t openingIndex_ = 1;
    // Each opening costs two whole histories and adds nothing that the first few do not; a cap
    // keeps inputs full of openings fast.
    static constexpr int kMaxOpenings = 16;
    int openings_ = 0;
};

void Session::fail(const char* what) const {
    std::fprintf(stderr, "position fuzzer: operation %zu ('%c', read up to byte %zu): %s\n",
                 operation_, opcode_ >= 32 && opcode_ < 127 ? char(opcode_) : '?', at_, what);
    std::abort();
}

bool Session::take(uint8_t& byte) {
    if (at_ >= size_) return false;
    byte = data_[at_++];
    return true;
}

bool Session::takePoint(int32_t& row, int32_t& col) {
    uint8_t bytes[2];
    if (!take(bytes[0]) || !take(bytes[1])) return false;
    const auto coordinate = [](uint8_t byte) {
        return byte < 224 ? int32_t(byte % 32) : int32_t(byte) - 256;
    };
    row = coordinate(bytes[0]);
    col = coordinate(bytes[1]);
    return true;
}

bool Session::takeColour(uint8_t& code) {
    uint8_t byte = 0;
    if (!take(byte)) return false;
    code = (byte & 1) ? kWhite : kBlack;
    return true;
}

bool Session::takeSetupList(SetupList& list) {
    uint8_t count = 0;
    if (!take(count)) return false;
    list.count = count % 4;
    for (int32_t i = 0; i < list.count; ++i) {
        SetupList::Stone& stone = list.stones[size_t(i)];
        if (!takePoint(stone.row, stone.col) || !takeColour(stone.code)) return false;
    }
    return true;
}

void Session::requireSlotHoldsShown(Position& position, const char* what) {
    const Fields shown = fieldsOf(position);
    position.restoreSnapshot();
    require(fieldsOf(position) == shown, what);
}

void Session::save(Position& position, Model& model) {
    position.saveSnapshot();
    model.record(position.moveIndex, fieldsOf(position));
    requireSlotHoldsShown(position, "restoring the slot just saved changed the position");
}

void Session::restored(const Position& position, Model& model, const char* what) {
    const Slot& slot = model.slot(position.moveIndex);
    require(fieldsOf(position) == slot.fields, what);
    model.lineage = slot.lineage;
}

void Session::putSetupStone(int32_t row, int32_t col, uint8_t code) {
    browser_.setSetupStone(row, col, code);
    if (!onBoard(row, col)) return;
    browserModel_.lineage.placementsOnly = false;
    require(browser_.stones[row][col] == code && browser_.moveNumbers[row][col] == -1,
            "a setup stone did not go on without a number");
}

std::vector<SetupStone> Session::stonesOf(const SetupList& list) {
    std::vector<SetupStone> stones;
    for (int32_t i = 0; i < list.count; ++i) {
        const SetupList::Stone& stone = list.stones[size_t(i)];
        stones.push_back({stone.col - 1, stone.row - 1, stone.code == kWhite});
    }
    return stones;
}

Fields Session::withSetup(Fields fields, const SetupList& list) {
    for (int32_t i = 0; i < list.count; ++i) {
        const SetupList::Stone& stone = list.stones[size_t(i)];
        if (!onBoard(stone.row, stone.col)) continue;
        fields.stones[stone.row][stone.col] = stone.code;
        fields.moveNumbers[stone.row][stone.col] = -1;
        browserModel_.lineage.placementsOnly = false;
    }
    return fields;
}

void Session::putSetupList(const SetupList& list) {
    const Fields expected = withSetup(fieldsOf(browser_), list);
    showStones(browser_, stonesOf(list));
    require(fieldsOf(browser_) == expected,
            "setup stones did not go on as listed, without numbers");
}

void Session::checkPlacement(const Position& position, Model& model, const Fields& before,
                             int32_t indexBefore, const Placement& placement) {
    const int32_t row = placement.row;
    const int32_t col = placement.col;
    // Why a placement is ignored follows from the position alone.
    if (indexBefore >= kHistorySlots) {
        require(placement.outcome == Outcome::Full, "a placement went past the last slot");
    } else if (!onBoard(row, col)) {
        require(placement.outcome == Outcome::OffBoard, "a point off the board was not ignored");
    } else if (before.stones[row][col] != kEmpty) {
        require(placement.outcome == Outcome::Occupied, "an occupied point was not ignored");
    } else {
        require(placement.outcome == Outcome::Accepted || placement.outcome == Outcome::Ko ||
                    placement.outcome == Outcome::Suicide,
                "an empty point was ignored");
    }
    if (placement.outcome == Outcome::Ko)
        require(pointKey(row, col) == before.koPoint, "a ko refusal away from the ko point");

    if (placement.outcome != Outcome::Accepted) {
        require(placement.captures.empty(), "a refused placement listed captures");
        require(fieldsOf(position) == before && position.moveIndex == indexBefore,
                "a refused or ignored placement changed the position");
        return;
    }
    require(position.stones[row][col] == before.sideToMove, "the accepted stone is not there");
    for (const std::string& key : placement.captures) {
        int32_t r = 0;
        int32_t c = 0;
        require(readPointKey(key, r, c), "a capture key names no point of the board");
        require(before.stones[r][c] == otherSide(before.sideToMove),
                "a capture took what was not an opponent stone");
        require(position.stones[r][c] == kEmpty, "a captured stone is still on the board");
        model.lineage.captured[r][c] = true;
    }
    require(position.koPoint == (placement.captures.size() == 1 ? placement.captures.front() : ""),
            "the ko point is not the single stone captured");
}

void Session::checkFinished(const Position& position, const Fields& before, int32_t indexBefore,
                            const Placement& placement) {
    require(position.moveIndex == indexBefore + 1 &&
                position.moveCounter == before.moveCounter + 1 &&
                position.sideToMove == otherSide(before.sideToMove) &&
                position.moveNumbers[placement.row][placement.col] == before.moveCounter,
            "finishing a move did not number it and advance");
}

void Session::checkPosition(const Position& position, const Model& model) {
    for (int32_t i = 0; i < kBoardSize + 2; ++i) {
        for (const auto& [row, col] :
             {std::pair{0, i}, {kBoardSize + 1, i}, {i, 0}, {i, kBoardSize + 1}}) {
            require(position.stones[row][col] == kBorder && position.moveNumbers[row][col] == -1,
                    "the ring around the board lost kBorder or gained a number");
        }
    }
    require(position.moveIndex >= 1 && position.moveIndex <= kHistorySlots,
            "the move index left 1..400");
    require(position.sideToMove == kBlack || position.sideToMove == kWhite,
            "the side to move is no colour");
    // Every move and pass raises the index, only a move raises the counter.
    require(position.moveCounter >= 1 && position.moveCounter <= position.moveIndex,
            "the move counter left 1..moveIndex");
    for (int32_t row = 1; row <= kBoardSize; ++row) {
        for (int32_t col = 1; col <= kBoardSize; ++col) {
            const uint8_t code = position.stones[row][col];
            const int32_t number = position.moveNumbers[row][col];
            require(code == kBlack || code == kWhite || code == kEmpty, "a point holds no code");
            require(number >= -1 && number < position.moveCounter,
                    "a move number the counter has not reached");
            require(number < 0 || code != kEmpty || model.lineage.captured[row][col],
                    "a move number on a point no capture emptied");
        }
    }
    if (!model.lineage.placementsOnly) return;
    require(test::everyChainHasALiberty(position.stones), "a chain without a liberty stands");
    int32_t row = 0;
    int32_t col = 0;
    require(position.koPoint.empty() ||
                (readPointKey(position.koPoint, row, col) && position.stones[row][col] == kEmpty),
            "the ko point is not an empty point");
}

void Session::checkAll() {
    checkPosition(browser_, browserModel_);
    if (!study_) return;
    const Position& position = study_->position;
    checkPosition(position, studyModel_);
    require(position.moveIndex <= study_->lastIndex && study_->lastIndex <= kHistorySlots,
            "the study's last index is not between its move index and 400");
    requireSlotHoldsShown(study_->position, "the study's slot does not hold the position shown");
}

void Session::checkStep(const Position& position, Model& model, const Fields& before,
                        int32_t indexBefore, bool moved, bool possible, int32_t step) {
    require(moved == possible, "a step through the history was taken where none was possible, or "
                               "refused where one was");
    if (!moved) {
        require(fieldsOf(position) == before && position.moveIndex == indexBefore,
                "a step through the history that was not taken changed things");
        return;
    }
    require(position.moveIndex == indexBefore + step, "a step went further than one slot");
    restored(position, model, "a step through the history did not bring back what was saved");
}

bool Session::browserClick() {
    int32_t row = 0;
    int32_t col = 0;
    SetupList setup;
    if (!takePoint(row, col) || !takeSetupList(setup)) return false;
    Position& position = browser_;
    save(position, browserModel_);
    const Fields before = fieldsOf(position);
    const int32_t indexBefore = position.moveIndex;
    const Placement placement = position.placeStone(row, col);
    checkPlacement(position, browserModel_, before, indexBefore, placement);
    if (placement.outcome != Outcome::Accepted) return true;
    // The child node is shown between the two halves of the move: its setup stones go on first
    // and the number written next wins on the played point.
    const Fields shown = withSetup(fieldsOf(position), setup);
    completeMove(position, placement, stonesOf(setup));
    checkFinished(position, shown, indexBefore, placement);
    return true;
}

bool Session::browserPass() {
    SetupList setup;
    if (!takeSetupList(setup)) return false;
    Position& position = browser_;
    if (position.historyFull()) {
        // The window does not pass then; the rules refuse it all the same.
        const Fields before = fieldsOf(position);
        require(!position.pass() && fieldsOf(position) == before, "a pass with the history full");
        return true;
    }
    save(position, browserModel_);
    Fields expected = withSetup(fieldsOf(position), setup);
    expected.sideToMove = otherSide(expected.sideToMove);
    const int32_t indexBefore = position.moveIndex;
    require(enterByPass(position, stonesOf(setup)), "a pass was refused");
    require(fieldsOf(position) == expected && position.moveIndex == indexBefore + 1,
            "a pass did more than flip the side and raise the index");
    return true;
}

bool Session::browserStepBack() {
    SetupList setup;
    if (!takeSetupList(setup)) return false;
    Position& position = browser_;
    const Fields before = fieldsOf(position);
    const int32_t indexBefore = position.moveIndex;
    // The parent node is shown only when the step was taken: after the step, its setup stones.
    const bool moved = leaveBack(position, stonesOf(setup));
    if (moved) {
        // What came back from the slot is what was saved there, under the parent's stones.
        const Slot& slot = browserModel_.slot(position.moveIndex);
        browserModel_.lineage = slot.lineage;
        require(position.moveIndex == indexBefore - 1, "a step went further than one slot");
        require(fieldsOf(position) == withSetup(slot.fields, setup),
                "a step back did not bring back what was saved, under the parent's stones");
        return true;
    }
    checkStep(position, browserModel_, before, indexBefore, moved, indexBefore > 1, -1);
    return true;
}

bool Session::browserReset() {
    SetupList setup;
    if (!takeSetupList(setup)) return false;
    browser_.resetBoard();
    browserModel_.lineage = {};
    require(fieldsOf(browser_) == startFields() && browser_.moveIndex == 1,
            "a reset did not bring the start position");
    putSetupList(setup);
    return true;
}

bool Session::browserSetupStone() {
    int32_t row = 0;
    int32_t col = 0;
    uint8_t code = kBlack;
    if (!takePoint(row, col) || !takeColour(code)) return false;
    putSetupStone(row, col, code);
    return true;
}

bool Session::studyOpen() {
    if (openings_ >= kMaxOpenings) return true;
    ++openings_;
    save(browser_, browserModel_);
    study_.emplace(browser_);
    openingIndex_ = browser_.moveIndex;
    studyModel_.clear();
    studyModel_.takeOver(browserModel_, openingIndex_);
    openingModel_.clear();
    openingModel_.takeOver(browserModel_, openingIndex_);
    require(fieldsOf(study_->position) == fieldsOf(browser_) &&
                study_->position.moveIndex == openingIndex_ && study_->lastIndex == openingIndex_,
            "the study window did not open on the browser's position");
    return true;
}

bool Session::studyPlay() {
    int32_t row = 0;
    int32_t col = 0;
    if (!takePoint(row, col)) return false;
    if (!study_) return true;
    Position& position = study_->position;
    save(position, studyModel_);
    const Fields before = fieldsOf(position);
    const int32_t indexBefore = position.moveIndex;
    const int32_t lastBefore = study_->lastIndex;
    const Placement placement = study_->play(row, col);
    checkPlacement(position, studyModel_, before, indexBefore, placement);
    if (placement.outcome != Outcome::Accepted) {
        require(study_->lastIndex == lastBefore, "a refused study move moved the last index");
        return true;
    }
    checkFinished(position, before, indexBefore, placement);
    require(study_->lastIndex == position.moveIndex, "a study move kept what Next could reach");
    // The study saves the new position into its slot itself.
    studyModel_.record(position.moveIndex, fieldsOf(position));
    return true;
}

bool Session::studyStep(bool forward) {
    if (!study_) return true;
    Position& position = study_->position;
    const Fields before = fieldsOf(position);
    const int32_t indexBefore = position.moveIndex;
    const bool moved = forward ? study_->next() : study_->previous();
    checkStep(position, studyModel_, before, indexBefore, moved,
              forward ? indexBefore < study_->lastIndex : indexBefore > 1, forward ? 1 : -1);
    return true;
}

bool Session::studyReset() {
    if (!study_) return true;
    study_->restoreOriginal();
    studyModel_.takeOver(openingModel_, openingIndex_);
    require(study_->position.moveIndex == openingIndex_ && study_->lastIndex == openingIndex_,
            "a study reset did not return to the opening index");
    restored(study_->position, studyModel_, "a study reset did not bring the opening position");
    return true;
}

void Session::run(const uint8_t* data, size_t size) {
    browser_ = boards().fresh;
    study_.reset();
    browserModel_.clear();
    data_ = data;
    size_ = size;
    at_ = 0;
    uint8_t byte = 0;
    while (take(byte)) {
        if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') continue;
        ++operation_;
        opcode_ = byte;
        if (!(this->*kOperations[byte & 15])()) return;
        checkAll();
    }
}

} // namespace

int fuzzPosition(const uint8_t* data, size_t size) {
    Session().run(data, size);
    return 0;
}

} // namespace malvoren::fuzz
