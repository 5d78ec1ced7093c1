/*
 * Checks the selection mode keywords by position and their recognition in either case.
 */
#include "CFxSelectionModeKeywords.h"

#include <gtest/gtest.h>

namespace {

TEST(CFxSelectionModeKeywords, OrderAndRecognitionWithoutRegardToCase)
{
    EXPECT_EQ(CFxSelectionModeKeywords::At(0).toQString(), "_BOX");
    EXPECT_EQ(CFxSelectionModeKeywords::At(5).toQString(), "_FENCE");
    EXPECT_EQ(CFxSelectionModeKeywords::At(11).toQString(), "_REMOVE");
    // Index 11 is the last; past it the text is empty.
    EXPECT_TRUE(CFxSelectionModeKeywords::At(12).isEmpty());
    EXPECT_TRUE(CFxSelectionModeKeywords::IsKeyword(CFxString("_box")));
    EXPECT_TRUE(CFxSelectionModeKeywords::IsKeyword(CFxString("_Previous")));
    // Only the whole word, underscore included, counts as a keyword.
    EXPECT_FALSE(CFxSelectionModeKeywords::IsKeyword(CFxString("_BOXES")));
    EXPECT_FALSE(CFxSelectionModeKeywords::IsKeyword(CFxString("BOX")));
}

} // namespace
