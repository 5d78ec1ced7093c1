// The user-input operations that need no prompt, through the C entries: the support-file
// search into the caller's buffer, the break test and the menu-item state commands.
#include "AddOnInterfaceFixture.h"
#include "CFxDatabase.h"
#include "CFxUI.h"
#include "CFxSupportFileHooks.h"

#include <QStringList>

#include <string>

namespace {

// Services that find files of one folder and report a break when told to.
class SearchingServices : public CFxSystemServicesFake
{
public:
  SearchingServices() : m_previous(GetFxSystemServices()) { SetFxSystemServices(this); }
  ~SearchingServices() override { SetFxSystemServices(m_previous); }
  CFxString FindSupportFile(const CFxString& fileName, bool, OdRxObject*, int) override
  {
    cacheDuringSearch = CFxSupportFileHooks::isFindFileCacheEnabled && CFxSupportFileHooks::isFindFileCacheEnabled();
    const QString name = fileName.toQString();
    return name.endsWith(QLatin1String(".pat")) ? CFxString(folder + name) : CFxString();
  }
  bool UserBreak() override { return breakNow; }

  QString folder = QStringLiteral("/support/");
  bool breakNow = false;
  bool cacheDuringSearch = true;

private:
  CFxSystemServices* m_previous;
};

using InputTest = AddOnInterfaceTest;

} // namespace

TEST_F(InputTest, FindFileWritesThePathWithinTheBufferAndSaysWhenNothingIsFound)
{
  SearchingServices search;
  char16_t wide[KVT_FIND_FILE_BUFFER];
  ASSERT_EQ(kvt_FindFileW(u"hatch.pat", wide), KVT_RESULT_OK);
  EXPECT_EQ(std::u16string(wide), u"/support/hatch.pat");
  char narrow[KVT_FIND_FILE_BUFFER];
  ASSERT_EQ(kvt_FindFileA("hatch.pat", narrow), KVT_RESULT_OK);
  EXPECT_STREQ(narrow, "/support/hatch.pat");

  EXPECT_EQ(kvt_FindFileW(u"missing.lin", wide), KVT_RESULT_ERROR);
  EXPECT_EQ(document.database->getERRNO(), 57);
  EXPECT_EQ(kvt_FindFileW(u"hatch.pat", nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_FindFileW(nullptr, wide), KVT_RESULT_ERROR);

  // A path longer than the buffer is cut to its size less one, and terminated.
  search.folder = QStringLiteral("/") + QString(400, QLatin1Char('d')) + QStringLiteral("/");
  char16_t guarded[KVT_FIND_FILE_BUFFER + 1];
  guarded[KVT_FIND_FILE_BUFFER] = u'#';
  ASSERT_EQ(kvt_FindFileW(u"hatch.pat", guarded), KVT_RESULT_OK);
  EXPECT_EQ(std::u16string(guarded).size(), std::size_t(KVT_FIND_FILE_BUFFER - 1));
  EXPECT_EQ(guarded[KVT_FIND_FILE_BUFFER], u'#');
}

// The program's cache of earlier searches could answer with a file an earlier search found
// elsewhere: the add-on's search runs past it, and the cache is left as it was.
TEST_F(InputTest, FindFileSearchesPastTheProgramsCacheAndLeavesItAsItWas)
{
  SearchingServices search;
  static bool cacheOn = true;
  CFxSupportFileHooks::setFindFileCacheEnabled = [](bool enabled) { cacheOn = enabled; };
  CFxSupportFileHooks::isFindFileCacheEnabled = [] { return cacheOn; };
  char16_t wide[KVT_FIND_FILE_BUFFER];
  for (const bool before : { true, false }) {
    SCOPED_TRACE(before);
    cacheOn = before;
    search.cacheDuringSearch = true;
    ASSERT_EQ(kvt_FindFileW(u"hatch.pat", wide), KVT_RESULT_OK);
    EXPECT_FALSE(search.cacheDuringSearch);
    EXPECT_EQ(cacheOn, before);
    EXPECT_EQ(kvt_FindFileW(u"missing.lin", wide), KVT_RESULT_ERROR);
    EXPECT_EQ(cacheOn, before);
  }
  CFxSupportFileHooks::setFindFileCacheEnabled = nullptr;
  CFxSupportFileHooks::isFindFileCacheEnabled = nullptr;
}

TEST_F(InputTest, UserBreakTellsWhatTheServicesReport)
{
  SearchingServices services;
  EXPECT_EQ(kvt_UserBreak(), 0);
  services.breakNow = true;
  EXPECT_EQ(kvt_UserBreak(), 1);
  EXPECT_EQ(kvt_ResetCall(), KVT_RESULT_OK);
}

namespace {

// A customisation manager that keeps the menu-item commands it is given and answers with a
// chosen status and text.
class MenuCommandUI : public CFxUI
{
public:
  bool IsWindowGeometryEmpty() const override { return true; }
  int MenuCommand(const CFxString& command, CFxString& result) override
  {
    commands << command.toQString();
    result = CFxString(QStringLiteral("~"));
    return status;
  }
  QStringList commands;
  int status = KVT_RESULT_OK;
};

class MenuServices : public SearchingServices
{
public:
  CFxUI* GetUI() override { return &ui; }
  MenuCommandUI ui;
};

} // namespace

TEST_F(InputTest, MenuCommandHandsTheTextToTheCustomisationAndPassesOnlySuccess)
{
  MenuServices services;
  struct Case
  {
    int status;
    int expected;
  };
  for (const Case c : {Case{KVT_RESULT_OK, KVT_RESULT_OK}, Case{KVT_RESULT_NONE, KVT_RESULT_ERROR},
                       Case{KVT_RESULT_ERROR, KVT_RESULT_ERROR}}) {
    services.ui.status = c.status;
    EXPECT_EQ(kvt_MenuCommandW(u"G ACAD.ID_Line=~"), c.expected) << c.status;
    EXPECT_EQ(kvt_MenuCommandA("P1.2=!."), c.expected) << c.status;
  }
  // Each text reaches the manager as it was given, in either variant.
  ASSERT_EQ(services.ui.commands.size(), 6);
  EXPECT_EQ(services.ui.commands.at(4), QStringLiteral("G ACAD.ID_Line=~"));
  EXPECT_EQ(services.ui.commands.at(5), QStringLiteral("P1.2=!."));

  // Nothing to run: the manager is not asked.
  services.ui.commands.clear();
  EXPECT_EQ(kvt_MenuCommandW(u""), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_MenuCommandW(nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_MenuCommandA(nullptr), KVT_RESULT_ERROR);
  EXPECT_TRUE(services.ui.commands.isEmpty());
}
