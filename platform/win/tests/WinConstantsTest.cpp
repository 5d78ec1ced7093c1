/*
 * Pins the numeric values of message-box flags and answers, result codes and the ANSI code page.
 */
#include <gtest/gtest.h>
#include "WinCodePage.h"
#include "WinHResult.h"
#include "WinMessageBox.h"

TEST(WinConstants, MessageBoxValuesCombineAsWindowsDoes)
{
  // 0x04 for the buttons plus 0x30 for the icon.
  EXPECT_EQ(MB_YESNO | MB_ICONEXCLAMATION, 0x34u);
  EXPECT_EQ(MB_ICONHAND, 0x10u);
  EXPECT_EQ(IDYES, 6);
  EXPECT_EQ(IDNO, 7);
}

TEST(WinConstants, HResultTests)
{
  EXPECT_TRUE(SUCCEEDED(S_OK));
  // S_FALSE counts as success despite its name.
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_EQ(static_cast<unsigned int>(E_INVALIDARG), 0x80070057u);
}

TEST(WinConstants, AnsiCodePageIsAKnownNumber)
{
  const unsigned int cp = GetACP();
  EXPECT_TRUE(cp == CP_UTF8 || (cp >= 874 && cp <= 1258)) << cp;
}
