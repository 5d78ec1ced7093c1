// Small rules of the realisation: the command a macro starts, the language folders.
#include "realisation/CFxUIContextImpl.h"
#include "CFxLanguage.h"

#include <QDir>
#include <gtest/gtest.h>

// Two tables of inputs and expected results are run through CFxUIContextImpl::CommandName and
// GetLanguageFolderName; a mismatch prints its input and the remaining rows still run.
TEST(MenuMacros, TheCommandAMacroStarts)
{
  // "^C^C-_LAYER" gives "-LAYER": cancels and underscores go, a leading hyphen stays, and the name
  // ends at a blank, a semicolon or a caret.
  const std::pair<const char*, const char*> cases[] = {
    { "^C^C_NEW", "NEW" },         { "^c^c_.-layer", "-LAYER" }, { "^C^C-_LAYER", "-LAYER" },   { "'_PAN", "PAN" },
    { "^C^C_LINE 0,0 1,1 ;", "LINE" }, { "_QSAVE;", "QSAVE" },   { "$M=$(if,1,_LINE)", "" },
    { "(command \"_line\")", "" }, { "^C^C", "" },                 { "", "" },
    { "_LINE^C", "LINE" },         { "*^C^C_LINE", "" },
  };
  for (const auto& [macro, name] : cases)
    EXPECT_EQ(CFxUIContextImpl::CommandName(QString::fromLatin1(macro)), QString::fromLatin1(name)) << macro;
}

TEST(LanguageFolders, NumbersGiveFolders)
{
  const QString sep = QDir::separator();
  // 21 and -3 have no folder of their own and fall back to english.
  const std::pair<long, const char*> cases[] = {
    { 1, "german" }, { 2, "english" }, { 7, "french" }, { 8, "chinese/traditional" },
    { 9, "chinese/simplified" }, { 20, "czech" }, { 21, "english" }, { -3, "english" },
  };
  for (const auto& [number, folder] : cases)
    EXPECT_EQ(GetLanguageFolderName(number), sep + QDir::toNativeSeparators(QString::fromLatin1(folder)) + sep) << number;
}
