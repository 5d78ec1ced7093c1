/*
 * Calls a C function resolved at link or load time, expecting 1.
 */
#include <gtest/gtest.h>
extern "C" int fxKernelStandInVersion();
TEST(KernelLibrary, Loads) { EXPECT_EQ(fxKernelStandInVersion(), 1); }
