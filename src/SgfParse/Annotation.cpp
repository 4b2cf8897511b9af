// SPDX-License-Identifier: GPL-3.0-or-later
#include "Annotation.h"

namespace malvoren {

namespace {

// A value of 1 or 2, blanks around it allowed; anything else is malformed and counts as 1.
bool strongValue(std::string_view value, uint16_t& annotations) {
    // Control characters such as tabs and line ends are trimmed too; without the cast, bytes from
    // 0x80 up would be negative where char is signed, and be trimmed as well.
    while (!value.empty() && static_cast<unsigned char>(value.front()) <= ' ')
        value.remove_prefix(1);
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= ' ')
        value.remove_suffix(1);
    if (value == "2") return true;
    // An empty value lands here too, so TE[] is flagged.
    if (value != "1") annotations |= Annotation::Malformed;
    return false;
}

} // namespace

bool addAnnotation(uint16_t& annotations, std::string_view name, std::string_view value) {
    uint16_t move = 0;
    uint16_t position = 0;
    bool takesStrength = true;
    if (name == "TE") {
        move = Annotation::Good;
    } else if (name == "BM") {
        move = Annotation::Bad;
    } else if (name == "DO") {
        move = Annotation::Doubtful;
        takesStrength = false;
    } else if (name == "IT") {
        move = Annotation::Interesting;
        takesStrength = false;
    } else if (name == "GB") {
        position = Annotation::GoodForBlack;
    } else if (name == "GW") {
        position = Annotation::GoodForWhite;
    } else if (name == "DM") {
        position = Annotation::Even;
    } else if (name == "UC") {
        position = Annotation::Unclear;
    } else {
        // Leaves before anything is written, so an unknown name does not change the flags.
        return false;
    }
    bool strong = false;
    if (takesStrength) {
        // Runs before the conflict check, so even an annotation that is then dropped can set
        // Malformed.
        strong = strongValue(value, annotations);
    } else if (!value.empty()) {
        annotations |= Annotation::Malformed;
    }
    if (move != 0) {
        if (Annotation::move(annotations) != 0) {
            // The codes are numbers, not single bits: OR-ing Good (1) into Bad (2) would give 3,
            // Doubtful. BM[1] then TE[2] gives 2 | 256 = 258, without MoveStrong.
            annotations |= Annotation::Conflict;
        } else {
            annotations |= move;
            if (strong) annotations |= Annotation::MoveStrong;
        }
    } else {
        if (Annotation::position(annotations) != 0) {
            annotations |= Annotation::Conflict;
        } else {
            // GW[2] on empty flags gives 32 | 128 = 160.
            annotations |= position;
            if (strong) annotations |= Annotation::PositionStrong;
        }
    }
    return true;
}

} // namespace malvoren
