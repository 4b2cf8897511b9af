// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

namespace malvoren {

// The program's own pictures: the icon all windows share and the pictures on the browser's
// buttons. They are drawn in code, so every size and pixel density comes out sharp.

// The sizes the icon is offered at.
inline constexpr int kProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program icon at 16, 22, 24, 32, 48, 64, 128 and 256 pixels: a corner of a wooden board
// with a black and a white stone and a green branch letter.
QIcon programIcon();

// The icon drawn at one size, `size` x `size` device pixels.
QImage programIconImage(int size);

enum class ButtonPicture {
    Reset, // "复原": an arrow turning back, 20 x 20
    Study, // "研究": a magnifying glass over a stone, 16 x 16
    About, // "关于": an "i" in a blue disc, 20 x 20
};

// The picture's size in logical pixels.
int buttonPictureSize(ButtonPicture picture);

// The picture at the given device pixel ratio.
QPixmap buttonPixmap(ButtonPicture picture, qreal devicePixelRatio);

} // namespace malvoren
