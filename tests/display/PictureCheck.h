// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <gtest/gtest.h>

namespace malvoren::test {

// Whether two pictures are equal, as QImage's == has it, for EXPECT_PRED_FORMAT2:
//
//     EXPECT_PRED_FORMAT2(test::samePicture, image, reference.compose());
//
// When they differ, both are written as PNG files to malvoren-test-pictures/ in the temporary
// folder (TMPDIR, else /tmp), named after the running test, "TEST-actual.png" and
// "TEST-expected.png" ("TEST-2-actual.png" for its second failing comparison, and so on up to
// a few), and the failure message names them and the first pixel that differs.
testing::AssertionResult samePicture(const char* actualText, const char* expectedText,
                                     const QImage& actual, const QImage& expected);

} // namespace malvoren::test
