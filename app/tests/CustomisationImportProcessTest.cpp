// The whole program loading a hostile foreign customisation file with MENULOAD from a script:
// tablet menus that claim far more cells than they name load at once, and the group file
// written beside the file is as small as what it names.
#include "TestSupport.h"
#include "VexilProcessSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using vxprocess::writeTextFile;

namespace {

using CustomisationImportProcess = vxprocess::ScriptProcess;

TEST_F(CustomisationImportProcess, TabletMenusClaimingManyCellsLoadAtOnceAndWriteLittle)
{
  QString menus;
  for (int i = 0; i < 6; ++i)
    menus += QStringLiteral("<TabletMenu Rows=\"181\" Columns=\"181\"><TabletMenuItem><MenuItem><MacroRef MenuMacroID=\"MM_A\"/>"
                            "</MenuItem></TabletMenuItem></TabletMenu>");
  const QString cui = work.filePath(QStringLiteral("tablets.cui"));
  ASSERT_TRUE(writeTextFile(cui, QStringLiteral("<CustSection><MenuGroup Name=\"TABLETS\"><MacroGroup><MenuMacro UID=\"MM_A\">"
                                                "<Macro><Name>A</Name><Command>_LINE</Command></Macro></MenuMacro></MacroGroup>"
                                                "<MenuRoot><TabletMenuRoot>%1</TabletMenuRoot></MenuRoot></MenuGroup>"
                                                "</CustSection>")
                                     .arg(menus)));
  const QString script = work.filePath(QStringLiteral("load.scr"));
  ASSERT_TRUE(writeTextFile(script, QStringLiteral("FILEDIA 0\nMENULOAD \"%1\"\n(princ \"AFTER-LOAD\")\nQUIT\n").arg(cui)));
  start(script);
  EXPECT_EQ(finish(), 0) << printed();
  const QByteArray all = out + err;
  EXPECT_TRUE(all.contains("AFTER-LOAD")) << printed();
  EXPECT_TRUE(all.contains("Customisation file loaded")) << printed();
  EXPECT_TRUE(all.contains("tablet menu")) << "the refused menus are told\n" << printed();
  const QFileInfo written(work.filePath(QStringLiteral("tablets.xml")));
  ASSERT_TRUE(written.isFile()) << printed();
  EXPECT_LT(written.size(), 16 * 1024) << "the empty cells were written out";
}

} // namespace
