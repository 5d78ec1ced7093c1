// The registry add-ons reach through the interface: key paths split at their root, values read
// as a type node and the type's nodes, strings written only where a user may write, keys and
// values deleted only when they are there, and a registry file that cannot be read is never
// replaced by one holding only the latest value.
#include "AddOnInterfaceFixture.h"
#include "CKVTRegistry.h"
#include "KVTChains.h"

#include <kvt.h>

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;

// A chain as text: "code:value" per node.
QStringList Describe(const kvt_resbufW* chain)
{
  QStringList out;
  for (const kvt_resbufW* node = chain; node; node = node->next) {
    switch (node->restype) {
    case 5003: out << QStringLiteral("5003:%1").arg(node->value.int16); break;
    case 5010: out << QStringLiteral("5010:%1").arg(node->value.int32); break;
    case 5005: out << QStringLiteral("5005:") + KVTChain::Text(node); break;
    case 5022:
      out << QStringLiteral("5022:") + QByteArray(reinterpret_cast<const char*>(node->value.binary.bytes), node->value.binary.count).toHex();
      break;
    default: out << QString::number(node->restype);
    }
  }
  return out;
}

QByteArray Utf16(const char16_t* text, int count)
{
  return QByteArray(reinterpret_cast<const char*>(text), count * 2);
}

class RegistryTest : public AddOnInterfaceTest
{
protected:
  RegistryTest() { QFile::remove(CKVTRegistry::File()); }
  ~RegistryTest() override { QFile::remove(CKVTRegistry::File()); }
  int errnoValue() { return document.database->getERRNO(); }
  QStringList Read(const char16_t* key, const char16_t* value)
  {
    Chain chain(kvt_ReadRegistryValueW(key, value));
    return chain ? Describe(chain.get()) : QStringList{QStringLiteral("null")};
  }
  QStringList List(const char16_t* key)
  {
    Chain chain(kvt_ListRegistrySubkeysW(key));
    return chain ? Describe(chain.get()) : QStringList{QStringLiteral("null")};
  }
};

} // namespace

TEST(KVTRegistryRoots, APathIsSplitAtItsRoot)
{
  using CKVTRegistry::Root;
  struct Case { const char* path; Root root; const char* subkey; };
  const Case cases[] = {
    {"HKEY_CURRENT_USER\\Software\\Maker", Root::CurrentUser, "Software\\Maker"},
    {"\\hkey_current_user\\Software", Root::CurrentUser, "Software"},
    {"HKEY_CURRENT_USER", Root::CurrentUser, ""},
    {"HKEY_LOCAL_MACHINE\\Software", Root::LocalMachine, "Software"},
    {"HKEY_CLASSES_ROOT\\.dwg", Root::ClassesRoot, ".dwg"},
    {"HKEY_USERS", Root::Users, ""},
    // No root named: none, not the root of the machine's keys.
    {"Software\\Maker", Root::None, ""},
    {"HKEY_CURRENT_USERS\\x", Root::None, ""},
    {"", Root::None, ""},
  };
  for (const Case& c : cases) {
    QString subkey = QStringLiteral("unchanged");
    EXPECT_EQ(CKVTRegistry::SplitRoot(QString::fromLatin1(c.path), subkey), c.root) << c.path;
    EXPECT_EQ(subkey, QString::fromLatin1(c.subkey)) << c.path;
  }
}

TEST(KVTRegistryValues, EachTypeReadsAsItsNodes)
{
  using namespace CKVTRegistry;
  const char16_t two[] = u"ab\0cd\0\0";
  const char16_t text[] = u"C:\\x\0";
  struct Case { int type; QByteArray data; QStringList nodes; };
  const std::vector<Case> cases = {
    {kString, Utf16(text, 5), {"5003:1", "5005:C:\\x"}},
    {kExpandString, Utf16(u"%TEMP%\0", 7), {"5003:2", "5005:%TEMP%"}},
    {kMultiString, Utf16(two, 7), {"5003:7", "5005:ab", "5005:cd"}},
    {kDword, QByteArray::fromHex("2a000000"), {"5003:4", "5010:42"}},
    // A big-endian value reads as the number it holds.
    {kDwordBigEndian, QByteArray::fromHex("0000002a"), {"5003:5", "5010:42"}},
    {kQword, QByteArray::fromHex("0000000001000000"), {"5003:11", "5005:4294967296"}},
    {kBinary, QByteArray::fromHex("00ff10"), {"5003:3", "5022:00ff10"}},
    {kNone, QByteArray(), {"5003:0", "5022:"}},
  };
  for (const Case& c : cases) {
    Chain chain(ValueChain(c.type, c.data));
    ASSERT_TRUE(chain) << c.type;
    EXPECT_EQ(Describe(chain.get()), c.nodes) << c.type;
  }
  // Types without an add-on form, and data too short for the type, give no chain.
  EXPECT_EQ(ValueChain(6, QByteArray("x")), nullptr);
  EXPECT_EQ(ValueChain(kDword, QByteArray("ab")), nullptr);
  EXPECT_EQ(ValueChain(kQword, QByteArray("abcd")), nullptr);
  EXPECT_EQ(ValueChain(kBinary, QByteArray(40000, 'x')), nullptr);
}

TEST_F(RegistryTest, StringsAreWrittenReadListedAndDeleted)
{
  EXPECT_EQ(kvt_WriteRegistryStringW(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool", u"Folder", u"/data/x"), kOk);
  EXPECT_EQ(kvt_WriteRegistryStringW(u"HKEY_CURRENT_USER\\Software\\Maker\\Other", u"", u"unnamed"), kOk);
  EXPECT_EQ(kvt_WriteRegistryStringA("HKEY_CLASSES_ROOT\\.vxd", nullptr, "Vexil.Drawing"), kOk);
  // A value with a null text is the empty text; a value and a subkey of one name stay apart.
  EXPECT_EQ(kvt_WriteRegistryStringW(u"HKEY_CURRENT_USER\\Software\\Maker", u"Tool", nullptr), kOk);

  EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool", u"folder"), (QStringList{"5003:1", "5005:/data/x"}));
  EXPECT_EQ(Read(u"hkey_current_user\\software\\maker", u"Tool"), (QStringList{"5003:1", "5005:"}));
  EXPECT_EQ(Read(u"HKEY_CLASSES_ROOT\\.vxd", nullptr), (QStringList{"5003:1", "5005:Vexil.Drawing"}));
  EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool", u"Missing"), QStringList{"null"});
  EXPECT_EQ(Read(nullptr, u"Folder"), QStringList{"null"});
  EXPECT_EQ(List(u"HKEY_CURRENT_USER\\Software\\Maker"), (QStringList{"5005:Other", "5005:Tool"}));
  EXPECT_EQ(List(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool"), QStringList{"null"});
  EXPECT_EQ(List(u"HKEY_CURRENT_USER\\Software\\Nobody"), QStringList{"null"});

  ChainA narrow(kvt_ReadRegistryValueA("HKEY_CURRENT_USER\\Software\\Maker\\Tool", "Folder"));
  ASSERT_TRUE(narrow && narrow->next);
  EXPECT_STREQ(narrow->next->value.string, "/data/x");
  ChainA names(kvt_ListRegistrySubkeysA("HKEY_CURRENT_USER\\Software\\Maker"));
  ASSERT_TRUE(names);
  EXPECT_STREQ(names->value.string, "Other");

  // The 8-bit delete without a value name deletes the unnamed value, not the key.
  EXPECT_EQ(kvt_DeleteRegistryEntryA("HKEY_CURRENT_USER\\Software\\Maker\\Other", nullptr), kOk);
  EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\Software\\Maker\\Other", u""), QStringList{"null"});
  EXPECT_EQ(kvt_DeleteRegistryEntryW(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool", u"Folder"), kOk);
  EXPECT_EQ(kvt_DeleteRegistryEntryW(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool", u"Folder"), kFailed);
  EXPECT_EQ(kvt_WriteRegistryStringW(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool\\Sub", u"x", u"1"), kOk);
  // A key with subkeys stays; without them the wide delete with no value name removes it.
  EXPECT_EQ(kvt_DeleteRegistryEntryW(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool", nullptr), kFailed);
  EXPECT_EQ(kvt_DeleteRegistryEntryW(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool\\Sub", nullptr), kOk);
  EXPECT_EQ(List(u"HKEY_CURRENT_USER\\Software\\Maker\\Tool"), QStringList{"null"});
  EXPECT_EQ(kvt_DeleteRegistryEntryW(u"HKEY_CURRENT_USER", nullptr), kFailed);
  EXPECT_EQ(errnoValue(), 0);
}

TEST_F(RegistryTest, OnlyTheUsersRootsAreWrittenAndAPathWithoutARootReachesNothing)
{
  struct Case { const char16_t* key; const char16_t* name; int result; };
  const Case cases[] = {
    {u"HKEY_LOCAL_MACHINE\\Software\\Maker", u"x", kFailed},
    {u"HKEY_USERS\\.DEFAULT", u"x", kFailed},
    {u"Software\\Maker", u"x", kFailed},
    {nullptr, u"x", kFailed},
    {u"HKEY_CURRENT_USER\\Software", u"a/b", kFailed},
    {u"HKEY_CURRENT_USER\\Software", u"x", kOk},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kvt_WriteRegistryStringW(c.key, c.name, u"1"), c.result);
  EXPECT_EQ(List(u"HKEY_LOCAL_MACHINE"), QStringList{"null"});
  EXPECT_EQ(kvt_DeleteRegistryEntryW(u"Software", u"x"), kFailed);
  EXPECT_EQ(kvt_DeleteRegistryEntryW(u"HKEY_LOCAL_MACHINE\\Software", nullptr), kFailed);
}

TEST_F(RegistryTest, ARegistryFileThatCannotBeReadIsNotReplaced)
{
  const QString path = CKVTRegistry::File();
  ASSERT_FALSE(path.isEmpty());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<settings><group name=\"HKEY_CURRENT_USER\"");
  file.close();
  EXPECT_EQ(kvt_WriteRegistryStringW(u"HKEY_CURRENT_USER\\Software", u"x", u"1"), kFailed);
  EXPECT_EQ(kvt_DeleteRegistryEntryW(u"HKEY_CURRENT_USER\\Software", u"x"), kFailed);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("<settings><group name=\"HKEY_CURRENT_USER\""));
  EXPECT_EQ(Read(u"HKEY_CURRENT_USER\\Software", u"x"), QStringList{"null"});
}
