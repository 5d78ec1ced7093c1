// The user-input operations that need no prompt, through the C entries: the support-file
// search into the caller's buffer and the break test.
#include "AddOnInterfaceFixture.h"
#include "CFxDatabase.h"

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
    const QString name = fileName.toQString();
    return name.endsWith(QLatin1String(".pat")) ? CFxString(folder + name) : CFxString();
  }
  bool UserBreak() override { return breakNow; }

  QString folder = QStringLiteral("/support/");
  bool breakNow = false;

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

TEST_F(InputTest, UserBreakTellsWhatTheServicesReport)
{
  SearchingServices services;
  EXPECT_EQ(kvt_UserBreak(), 0);
  services.breakNow = true;
  EXPECT_EQ(kvt_UserBreak(), 1);
  EXPECT_EQ(kvt_ResetCall(), KVT_RESULT_OK);
}
