// Environment names, configuration values, the process environment and the application's ini
// file, as a C add-on reaches them: the folders of the current profile under their CAD and
// ORNT names, an ini file's value before an environment name's before the environment's,
// values cut to the caller's buffer or refused with ERRNO 99 where a cut value would mislead.
#include "AddOnProfileFixture.h"
#include "CFxUtils.h"
#include "CKVTRegistry.h"

#include <kvt.h>

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

#include <string>

namespace {

constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;

class EnvironmentTest : public AddOnProfileTest
{
protected:
  EnvironmentTest()
  {
    files.SetSupportPaths({CFxString("/data/support/"), CFxString("/data/more//")});
    files.SetFontsPaths({CFxString("/data/fonts/")});
    files.SetAliasPath(CFxString("/data/aliases/"));
    files.SetMenuFile(CFxString("/data/menus//main.xml"));
    files.SetTempPath(CFxString("/tmp/vexil/"));
  }
  int errnoValue() { return document.database->getERRNO(); }

  std::u16string Name(const char16_t* name, int size = 512, int* result = nullptr)
  {
    std::u16string buffer(std::size_t(size), u'#');
    const int status = kvt_GetEnvironmentNameW(name, buffer.data(), size);
    if (result)
      *result = status;
    return status == kOk ? std::u16string(buffer.c_str()) : std::u16string(u"<failed>");
  }
};

std::u16string U(const QString& text)
{
  return text.toStdU16String();
}

} // namespace

TEST_F(EnvironmentTest, NamesGiveTheProfilesFoldersInBothForms)
{
  const std::u16string support = u"/data/support;/data/more";
  const std::u16string program = U(CFxUtils::applicationDirPath().toQString());
  struct Case { const char16_t* name; std::u16string value; };
  const Case cases[] = {
    {u"CADSUP", support},         {u"orntsup", support},        {u"CADDLG", support},
    {u"ORNTFONT", u"/data/fonts"}, {u"CADKEY", u"/data/aliases/alias.xml"},
    {u"CADMNU", u"/data/menus"},  {u"CADTMP", u"/tmp/vexil"},   {u"CADSYS", program},
    {u"ORNTCMD", program},        {u"CADDWG", u""},             {u"CADPATH", u"<failed>"},
    {u"SUP", u"<failed>"},        {u"", u"<failed>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Name(c.name), c.value) << QString::fromStdU16String(c.name).toStdString();
  EXPECT_EQ(Name(nullptr), u"<failed>");

  // The 8-bit form gives the same text.
  char narrow[512];
  ASSERT_EQ(kvt_GetEnvironmentNameA("OrntSup", narrow, sizeof narrow), kOk);
  EXPECT_STREQ(narrow, "/data/support;/data/more");

  // Names of the profile's folders fail without a profile; the program's folder stays.
  DropProfile();
  EXPECT_EQ(Name(u"CADSUP"), u"<failed>");
  EXPECT_EQ(Name(u"CADSYS"), program);
}

TEST_F(EnvironmentTest, AValueTooLongForTheBufferIsRefusedWithErrno99)
{
  int result = 0;
  EXPECT_EQ(Name(u"CADFONT", 11, &result), u"<failed>");
  EXPECT_EQ(result, kFailed);
  EXPECT_EQ(errnoValue(), 99);
  EXPECT_EQ(Name(u"CADFONT", 12), u"/data/fonts");
  EXPECT_EQ(errnoValue(), 0);

  char16_t wide[8];
  EXPECT_EQ(kvt_GetConfigValueW(u"CADFONT", nullptr, nullptr, 8, wide), kFailed);
  EXPECT_EQ(errnoValue(), 99);
  char narrow[8];
  EXPECT_EQ(kvt_GetConfigValueA("CADFONT", nullptr, nullptr, 8, narrow), kFailed);
  EXPECT_EQ(errnoValue(), 99);
}

TEST_F(EnvironmentTest, ConfigurationValuesComeFromTheIniFileTheNamesOrTheEnvironment)
{
  const QString ini = home.filePath(QStringLiteral("tool.ini"));
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[General]\nPATH=from the file\nEmpty=\n");
  file.close();
  const std::u16string iniFile = U(ini);
  qputenv("VX_KVT_CONFIG", "from the environment");

  char16_t buffer[64];
  struct Case { const char16_t* name; const char16_t* section; const char16_t* file; int size; int result; std::u16string value; };
  const Case cases[] = {
    {u"PATH", u"General", iniFile.c_str(), 64, kOk, u"from the file"},
    {u"path", u"GENERAL", iniFile.c_str(), 5, kOk, u"from"},
    {u"Empty", u"General", iniFile.c_str(), 64, kFailed, u""},
    {u"Missing", u"General", iniFile.c_str(), 64, kFailed, u""},
    // A section with an empty file (or the reverse) fails without looking further.
    {u"VX_KVT_CONFIG", u"General", u"", 64, kFailed, u""},
    {u"VX_KVT_CONFIG", u"", iniFile.c_str(), 64, kFailed, u""},
    {u"CADSUP", nullptr, nullptr, 64, kOk, u"/data/support;/data/more"},
    {u"VX_KVT_CONFIG", nullptr, nullptr, 64, kOk, u"from the environment"},
    {u"VX_KVT_CONFIG", u"General", nullptr, 9, kOk, u"from the"},
    {u"VX_KVT_UNSET", nullptr, nullptr, 64, kFailed, u""},
    {u"", nullptr, nullptr, 64, kFailed, u""},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    EXPECT_EQ(kvt_GetConfigValueW(c.name, c.section, c.file, c.size, buffer), c.result)
        << QString::fromStdU16String(c.name).toStdString();
    if (c.result == kOk)
      EXPECT_EQ(std::u16string(buffer), c.value) << QString::fromStdU16String(c.name).toStdString();
  }
  EXPECT_EQ(kvt_GetConfigValueW(u"PATH", nullptr, nullptr, 64, nullptr), kFailed);
  EXPECT_EQ(kvt_GetConfigValueW(u"PATH", nullptr, nullptr, 0, buffer), kFailed);

  // The 8-bit form reads the environment's bytes, cut to the buffer.
  char narrow[6];
  ASSERT_EQ(kvt_GetConfigValueA("VX_KVT_CONFIG", nullptr, nullptr, 6, narrow), kOk);
  EXPECT_STREQ(narrow, "from ");
  ASSERT_EQ(kvt_GetConfigValueA("PATH", "General", ini.toLocal8Bit().constData(), 6, narrow), kOk);
  EXPECT_STREQ(narrow, "from ");
  qunsetenv("VX_KVT_CONFIG");
}

TEST_F(EnvironmentTest, SettingAnEnvironmentValueIsSeenByTheNextRead)
{
  EXPECT_EQ(kvt_SetEnvironmentValueW(u"VX_KVT_SET", u"one"), kOk);
  EXPECT_EQ(qgetenv("VX_KVT_SET"), QByteArray("one"));
  EXPECT_EQ(kvt_SetEnvironmentValueA("VX_KVT_SET", "two"), kOk);
  char16_t buffer[16];
  ASSERT_EQ(kvt_GetConfigValueW(u"VX_KVT_SET", nullptr, nullptr, 16, buffer), kOk);
  EXPECT_EQ(std::u16string(buffer), u"two");
  // The 8-bit form with no value sets the empty text; the wide one refuses it.
  EXPECT_EQ(kvt_SetEnvironmentValueA("VX_KVT_SET", nullptr), kOk);
  EXPECT_TRUE(qEnvironmentVariableIsSet("VX_KVT_SET"));
  EXPECT_TRUE(qgetenv("VX_KVT_SET").isEmpty());
  EXPECT_EQ(kvt_SetEnvironmentValueW(u"VX_KVT_SET", nullptr), kFailed);
  // A name that is none, or that would set another variable, is refused.
  EXPECT_EQ(kvt_SetEnvironmentValueW(u"", u"x"), kFailed);
  EXPECT_EQ(kvt_SetEnvironmentValueW(nullptr, u"x"), kFailed);
  EXPECT_EQ(kvt_SetEnvironmentValueW(u"VX_A=VX_B", u"x"), kFailed);
  EXPECT_FALSE(qEnvironmentVariableIsSet("VX_A"));
  qunsetenv("VX_KVT_SET");
}

TEST_F(EnvironmentTest, TheApplicationIniFileKeepsStringsAndIntegers)
{
  const QString ini = files.userData.toQString() + QStringLiteral("/Support/") + QCoreApplication::applicationName()
                      + QStringLiteral(".ini");
  EXPECT_EQ(kvt_SetIniIntW(u"Counts", u"Runs", 17), kOk);
  EXPECT_EQ(kvt_GetIniIntW(u"counts", u"RUNS", 5), 17);
  EXPECT_EQ(kvt_GetIniIntA("Counts", "Missing", 5), 5);
  ASSERT_TRUE(QFile::exists(ini));
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("Runs=17"));

  char16_t buffer[16];
  EXPECT_EQ(kvt_SetIniStringW(u"Names", u"Last", u"Drawing one"), kOk);
  ASSERT_EQ(kvt_GetIniStringW(u"Names", u"Last", u"none", buffer, 16), kOk);
  EXPECT_EQ(std::u16string(buffer), u"Drawing one");
  ASSERT_EQ(kvt_GetIniStringW(u"Names", u"Missing", u"none", buffer, 16), kOk);
  EXPECT_EQ(std::u16string(buffer), u"none");
  // An empty value reads as nothing: a failure with an empty buffer.
  EXPECT_EQ(kvt_SetIniStringA("Names", "Blank", ""), kOk);
  buffer[0] = u'x';
  EXPECT_EQ(kvt_GetIniStringW(u"Names", u"Blank", u"none", buffer, 16), kFailed);
  EXPECT_EQ(buffer[0], u'\0');
  char narrow[6];
  ASSERT_EQ(kvt_GetIniStringA("Names", "Last", nullptr, narrow, 6), kOk);
  EXPECT_STREQ(narrow, "Drawi");
  EXPECT_EQ(kvt_SetIniIntA("Counts", "Runs", -3), kOk);
  EXPECT_EQ(kvt_GetIniIntA("Counts", "Runs", 0), -3);

  // Another drawing's interface object reads the same file.
  CKVTWrapper other;
  EXPECT_EQ(other.GetIniIntW(u"Counts", u"Runs", 0), -3);

  // Without a profile there is no file: nothing is written.
  DropProfile();
  EXPECT_EQ(kvt_SetIniIntW(u"Counts", u"Runs", 1), kFailed);
  EXPECT_EQ(kvt_GetIniIntW(u"Counts", u"Runs", 8), 8);
}

TEST_F(EnvironmentTest, AnAddOnBuiltWithGccKeepsSettingsThroughTheInterface)
{
  QFile::remove(CKVTRegistry::File());
  void* library = dlopen(VX_ADDON_DIR "/kvt_files.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Run = int (*)(char*, int);
  const auto run = reinterpret_cast<Run>(dlsym(library, "kvt_settings_run"));
  ASSERT_NE(run, nullptr);
  char report[128] = {};
  EXPECT_EQ(run(report, sizeof report), kOk);
  EXPECT_STREQ(report, "registry red; ini 17; environment blue");
  dlclose(library);
  qunsetenv("VX_KVT_ADDON");
  QFile::remove(CKVTRegistry::File());
}
