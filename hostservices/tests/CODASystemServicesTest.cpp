// The engine system services: opening files as streams, access tests, file times and sizes,
// the code page, warnings on the command line, message texts, and module loading with its
// status text.
#include "CODASystemServices.h"

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServicesFake.h"
#include "OdError.h"
#include "OdStaticRxObject.h"

#include <QDateTime>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
struct ServicesTest : ::testing::Test
{
  OdStaticRxObject<CODASystemServices> services;
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.path() + u'/' + name; }
  QString makeFile(const QString& name, const QByteArray& bytes)
  {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path(name);
  }
};

OdResult codeOf(const std::function<void()>& f)
{
  try
  {
    f();
  }
  catch (const OdError& e)
  {
    return e.code();
  }
  return eOk;
}
} // namespace

TEST_F(ServicesTest, CreateFileOpensAStream)
{
  const QString file = makeFile("a.dxf", "0\nEOF\n");
  OdStreamBufPtr stream = services.createFile(OdString(file));
  ASSERT_FALSE(stream.isNull());
  EXPECT_EQ(stream->length(), 6u);
}

TEST_F(ServicesTest, CreateFileFailures)
{
  EXPECT_EQ(codeOf([&] { services.createFile(OdString()); }), eNoFileName);
  EXPECT_EQ(codeOf([&] { services.createFile(OdString(path("missing.dwg"))); }), eCantOpenFile);
  EXPECT_EQ(codeOf([&] {
              services.createFile(OdString(dir.path()), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
            }),
            eCantOpenFile);
}

TEST_F(ServicesTest, AccessFile)
{
  const QString file = makeFile("r.dwg", "x");
  const unsigned R = Oda::kFileRead, W = Oda::kFileWrite;
  EXPECT_TRUE(services.accessFile(OdString(file), int(R)));
  EXPECT_TRUE(services.accessFile(OdString(file), int(W)));
  EXPECT_TRUE(services.accessFile(OdString(file), int(R | W)));
  EXPECT_TRUE(services.accessFile(OdString(file), 0));
  EXPECT_FALSE(services.accessFile(OdString(path("none.dwg")), int(R)));
  EXPECT_FALSE(services.accessFile(OdString(path("none.dwg")), 0));
  // A new file in a writable folder may be written; the test leaves nothing behind.
  EXPECT_TRUE(services.accessFile(OdString(path("new.dwg")), int(W)));
  EXPECT_FALSE(QFile::exists(path("new.dwg")));
  QFile::setPermissions(file, QFileDevice::ReadOwner);
  if (::geteuid() != 0)  // permissions do not bind the superuser
    EXPECT_FALSE(services.accessFile(OdString(file), int(W)));
  EXPECT_TRUE(services.accessFile(OdString(file), int(R)));
  // Writing appends: the file keeps its contents.
  EXPECT_EQ(QFileInfo(file).size(), 1);
}

TEST_F(ServicesTest, FileTimesAndSizes)
{
  const QString missing = path("missing");
  EXPECT_EQ(services.getFileCTime(OdString(missing)), -1);
  EXPECT_EQ(services.getFileMTime(OdString(missing)), -1);
  EXPECT_EQ(services.getFileSize(OdString(missing)), -1);

  const QString empty = makeFile("empty", QByteArray());
  EXPECT_EQ(services.getFileSize(OdString(empty)), 0);
  const QString file = makeFile("f", "12345");
  EXPECT_EQ(services.getFileSize(OdString(file)), 5);
  EXPECT_GE(services.getFileMTime(OdString(file)), 0);
  EXPECT_GE(services.getFileCTime(OdString(file)), 0);

  // A time before 1970 comes back as negative seconds, not as a large unsigned number.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QDateTime old(QDate(1960, 1, 1), QTime(0, 0), Qt::UTC);
  ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
  f.close();
  EXPECT_EQ(services.getFileMTime(OdString(file)), old.toSecsSinceEpoch());
  EXPECT_LT(services.getFileMTime(OdString(file)), 0);
}

TEST_F(ServicesTest, CodePageAndWarningsGoThroughTheServiceObject)
{
  // Without a service object: the default code page, and the warning is dropped.
  SetFxSystemServices(nullptr);
  EXPECT_EQ(services.systemCodePage(), CP_ANSI_1252);
  services.warning(OdString(u"dropped"));

  CFxSystemServicesFake fake;
  fake.codePage = CP_ANSI_1251;
  SetFxSystemServices(&fake);
  EXPECT_EQ(services.systemCodePage(), CP_ANSI_1251);
  services.warning(OdString(u"AcDbLine fixed by AUDIT"));
  SetFxSystemServices(nullptr);
  ASSERT_EQ(fake.printed.size(), 1);
  EXPECT_EQ(fake.printed[0], QStringLiteral("\nLine fixed by CHECK\n"));
}

TEST_F(ServicesTest, MessagesAndThreadCounts)
{
  EXPECT_EQ(services.formatMessage(48).qstr(), QStringLiteral("Can't open file"));
  EXPECT_EQ(services.formatMsg(455, 12).qstr(), QStringLiteral("12 objects checked"));
  EXPECT_EQ(services.numThreads(), 3);
  EXPECT_EQ(services.numLoadThreads(), 3);
}

namespace
{
class TextStatusBar : public CFxStatusBar
{
public:
  void BeginProgress(const CFxString&) override {}
  void SetProgress(double) override {}
  void EndProgress() override {}
  CFxString GetText(bool message) const override { return message ? text : CFxString(); }
  void SetText(const CFxString& t, bool message) override
  {
    if (message)
    {
      text = t;
      history << t.toQString();
    }
  }
  CFxString text;
  QStringList history;
};

class Frame : public CFxMainFrame
{
public:
  QMainWindow window;
  TextStatusBar bar;
  QWidget* GetMainWindow() override { return &window; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  CFxStatusBar* GetStatusBar() override { return &bar; }
};
} // namespace

TEST_F(ServicesTest, ModuleLoadShowsTheStatusTextAndPutsTheOldOneBack)
{
  CFxSystemServicesFake fake;
  Frame frame;
  fake.frame = &frame;
  frame.bar.text = CFxString("Ready");
  SetFxSystemServices(&fake);
  // A module that does not exist: the engine answers null on a silent load.
  OdRxModule* m = services.loadModule(OdString(u"NoSuchModule.tx"), true);
  EXPECT_EQ(m, nullptr);
  const QString key = CODAModuleLoader::versionedModuleName(OdString(u"NoSuchModule.tx")).qstr();
  EXPECT_EQ(frame.bar.history, QStringList({"Loading " + key + "...", "Ready"}));
  // Asked again: from the cache, without a status text.
  EXPECT_EQ(services.loadModule(OdString(u"NoSuchModule.tx"), true), nullptr);
  EXPECT_EQ(frame.bar.history.size(), 2);
  EXPECT_TRUE(services.moduleLoader().isCached(OdString(key)));
  SetFxSystemServices(nullptr);
}
