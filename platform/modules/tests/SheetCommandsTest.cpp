// The sheet commands: "_.SHEET_CONTROL" keeps names whole (blanks, quotes) or refuses them with
// a message, never deletes or renames the model layout nor the last sheet, and says which name
// it did not find; TILEMODE switches between the model and the last sheet.
#include "CommandHarness.h"

#include "CFxSystemServicesFake.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"
#include "VxFakeSystemFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "NewCommand.h"

namespace {

class SheetCommands : public CommandHarness
{
protected:
  QStringList sheetNames()
  {
    QStringList names;
    OdDbDictionaryPtr dict = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
    for (const OdDbDictionary::Entry& e : dict->entries())
      if (OdDbLayoutPtr l = OdDbLayout::cast(e.id.openObject()); !l.isNull() && l->getBlockTableRecordId() != db->getModelSpaceId())
        names << l->getLayoutName().qstr();
    return names;
  }
};

// The current profile, whose file locations the test sets, while it lives; its template folder
// is "Template" in a home of its own, start the folder as a file question offers it.
struct TemplateProfile
{
  TemplateProfile()
  {
    profile.files = &files;
    profiles.current = &profile;
    services.profiles = &profiles;
    SetFxSystemServices(&services);
    files.SetTemplateDwgPath(CFxString(QDir::toNativeSeparators(folder)));
  }
  ~TemplateProfile() { SetFxSystemServices(previous); }
  bool ready() const { return home.isValid() && QDir().mkpath(folder); }
  QTemporaryDir home;
  const QString folder = QDir(home.path()).filePath(QStringLiteral("Template"));
  const QString start = QDir::toNativeSeparators(folder + QLatin1Char('/'));
  VxFakeSystemFiles files;
  VxFakeProfile profile;
  VxFakeProfileManager profiles;
  CFxSystemServicesFake services;
  CFxSystemServices* previous = GetFxSystemServices();
};

} // namespace

TEST_F(SheetCommands, HostileNamesAreKeptWholeOrRefused)
{
  // Blanks stay inside the name; a double quote is one of the refused characters.
  EXPECT_TRUE(failure("SHEET_CONTROL", { "_NEW", "Ground floor \"east\"" }).startsWith("The following characters"));
  run("SHEET_CONTROL", { "_NEW", "Ground floor east" });
  run("SHEET_CONTROL", { "_RENAME", "Ground floor east", "spaced  name" });
  EXPECT_TRUE(sheetNames().contains("spaced  name")) << qPrintable(sheetNames().join('|'));
  EXPECT_TRUE(failure("SHEET_CONTROL", { "_NEW", "a<b" }).startsWith("The following characters are not valid"));
  EXPECT_EQ(failure("SHEET_CONTROL", { "_NEW", QString(300, QLatin1Char('n')) }), QStringLiteral("Invalid name."));
  EXPECT_EQ(failure("SHEET_CONTROL", { "_NEW", "LAYOUT1" }), QStringLiteral("Name already exists."));
  EXPECT_EQ(failure("SHEET_CONTROL", { "_DELETE", "Nowhere" }), QStringLiteral("No sheet named Nowhere."));
  EXPECT_EQ(sheetNames(), QStringList({ "Layout1", "spaced  name" }));
}

TEST_F(SheetCommands, TheModelLayoutAndTheLastSheetStay)
{
  EXPECT_FALSE(failure("SHEET_CONTROL", { "_DELETE", "Model" }).isEmpty());
  EXPECT_FALSE(failure("SHEET_CONTROL", { "_RENAME", "Model", "Other" }).isEmpty());
  EXPECT_EQ(failure("SHEET_CONTROL", { "_DELETE", "Layout1" }), QStringLiteral("A drawing keeps at least one sheet."));
  run("SHEET_CONTROL", { "_COPY", "Layout1", "Second", "1" });
  EXPECT_EQ(sheetNames().size(), 2);
  run("SHEET_CONTROL", { "_ACTIVATE", "Second" });
  EXPECT_FALSE(db->getTILEMODE());
  run("SHEET_CONTROL", { "_DELETE", "Second" });
  EXPECT_EQ(sheetNames(), QStringList({ "Layout1" }));
  OdDbLayoutPtr current = OdDbLayout::cast(db->currentLayoutId().openObject());
  EXPECT_EQ(current->getLayoutName().qstr(), QStringLiteral("Layout1")) << "the sheet that was left takes over";
  run("TILEMODE", { "1" });
  EXPECT_TRUE(db->getTILEMODE());
  run("TILEMODE", { "0" });
  EXPECT_FALSE(db->getTILEMODE());
}

// A sheet from a template, with no default template: the file question starts in the profile's
// template folder (where the templates are), not in the working folder; a folder is no template.
TEST_F(SheetCommands, TheTemplateQuestionStartsInTheTemplateFolder)
{
  TemplateProfile current;
  ASSERT_TRUE(current.ready());
  VxFakeSystemFiles& files = current.files;
  const QString& start = current.start;
  EXPECT_EQ(failure("SHEET_CONTROL", { "_TEMPLATE", "Second", "" }), QStringLiteral("No template file: %1").arg(start));
  EXPECT_TRUE(printed(QStringLiteral("Template file name <%1>:").arg(start))) << qPrintable(output.join('|'));

  // A template folder that does not exist leaves the working folder.
  files.SetTemplateDwgPath(CFxString(QDir(current.home.path()).filePath(QStringLiteral("gone"))));
  EXPECT_EQ(failure("SHEET_CONTROL", { "_TEMPLATE", "Second", "" }), QStringLiteral("No template file: "));
  EXPECT_EQ(sheetNames(), QStringList({ "Layout1" }));
}

// NEW without a default template asks in the same place: the profile's template folder, whose
// name Enter takes as "no template", as it takes "."; a file named is the template.
TEST_F(SheetCommands, NewAsksForItsTemplateInTheTemplateFolderToo)
{
  TemplateProfile current;
  ASSERT_TRUE(current.ready());
  const QString& start = current.start;
  const QString plan = QDir(current.folder).filePath(QStringLiteral("plan.dwt"));
  struct Case
  {
    QString answer;
    QString made;
  } cases[] = {{QString(), QString()}, {QStringLiteral("."), QString()}, {plan, plan}};
  for (const Case& c : cases) {
    answers = QStringList{c.answer};
    output.clear();
    EXPECT_EQ(NewCommand::askTemplate(context->userIO()).toQString(), c.made) << qPrintable(c.answer);
    EXPECT_TRUE(printed(QStringLiteral("Template file name <%1>:").arg(start))) << qPrintable(output.join('|'));
    EXPECT_TRUE(answers.isEmpty());
  }
}
