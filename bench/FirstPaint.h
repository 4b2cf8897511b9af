// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace malvoren::bench {

// Ends the process right after `widget`'s first paint, printing the CLOCK_MONOTONIC time of
// that moment in nanoseconds on standard output. The start-up benchmark reads it.
void exitAfterFirstPaint(QWidget* widget);

} // namespace malvoren::bench
