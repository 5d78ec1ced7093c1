// The sheet commands: "_.SHEET_CONTROL" keeps names whole (blanks, quotes) or refuses them with
// a message, never deletes or renames the model layout nor the last sheet, and says which name
// it did not find; TILEMODE switches between the model and the last sheet.
#include "CommandHarness.h"

#include "CFxSystemServicesFake.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"
#include "VxFakeSystemFiles.h"

#include <QDir>
#include <functional>
#include <QTemporaryDir>

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "NewCommand.h"
#include "OneDocumentManager.h"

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

// A window that notes the sheets its drawing has each time it is told to show them anew.
class TabsWindow : public CFxDocumentWindow
{
public:
  explicit TabsWindow(std::function<QStringList()> sheets) : m_sheets(std::move(sheets)) {}
  QWidget* GetWidget() override { return nullptr; }
  CFxDocument* GetDocument() override { return nullptr; }
  void DetachDocument() override {}
  QWidget* GetViewWidget() override { return nullptr; }
  void UpdateLayout() override {}
  void SetTabBarVisible(bool) override {}
  void SetScrollBarsVisible(bool) override {}
  void UpdateWindowTitle(const CFxString&, bool) override {}
  void RefreshFromDatabase() override { tabs = m_sheets(); }
  Qt::WindowStates GetStateBeforeMinimize() const override { return {}; }
  void SetStateBeforeMinimize(Qt::WindowStates) override {}
  QStringList tabs;

private:
  std::function<QStringList()> m_sheets;
};

class WindowDocument : public CFxDocument
{
public:
  CFxDatabase* GetFxDatabase() override { return nullptr; }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  CFxDocumentWindow* GetFxDocumentWindow() override { return window; }
  CFxDocumentWindow* window = nullptr;
};

// The sheet commands run in a document shown in a window.
class SheetCommandsInAWindow : public SheetCommands
{
protected:
  void SetUp() override
  {
    SheetCommands::SetUp();
    document.window = &window;
    documents.document = &document;
    documents.context = context.get();
    services.documents = &documents;
    previous = GetFxSystemServices();
    SetFxSystemServices(&services);
  }
  void TearDown() override
  {
    SetFxSystemServices(previous);
    SheetCommands::TearDown();
  }
  TabsWindow window{ [this] { return sheetNames(); } };
  WindowDocument document;
  OneDocumentManager documents;
  CFxSystemServicesFake services;
  CFxSystemServices* previous = nullptr;
};

} // namespace

// A sheet deleted and then undone is back in the window's tabs, and a redo takes it away again;
// so for a new sheet or a renamed one.
TEST_F(SheetCommandsInAWindow, UndoAndRedoShowTheSheetsTheDrawingHasAgain)
{
  run("SHEET_CONTROL", { "_NEW", "Second" });
  EXPECT_EQ(window.tabs, QStringList({ "Layout1", "Second" }));
  run("SHEET_CONTROL", { "_DELETE", "Second" });
  EXPECT_EQ(window.tabs, QStringList({ "Layout1" }));
  run("U", {});
  EXPECT_EQ(window.tabs, QStringList({ "Layout1", "Second" })) << "the deleted sheet is back but not shown";
  run("REDO", {});
  EXPECT_EQ(window.tabs, QStringList({ "Layout1" })) << "the sheet deleted again is still shown";
  run("U", {});
  run("SHEET_CONTROL", { "_RENAME", "Second", "Plan A" });
  EXPECT_EQ(window.tabs, QStringList({ "Layout1", "Plan A" }));
  // The rename and the new sheet, undone at once.
  run("UNDO", { "2" });
  EXPECT_EQ(window.tabs, QStringList({ "Layout1" })) << "the new sheet undone is still shown";
}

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
