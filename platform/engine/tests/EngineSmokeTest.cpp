/*
 * Checks that the test program links with the engine library and that its exported C function
 * answers 305.
 */
#include <gtest/gtest.h>
extern "C" int odStandInVersion();
TEST(EngineLibrary, Loads) { EXPECT_EQ(odStandInVersion(), 305); }
