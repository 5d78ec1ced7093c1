/*
 * Answers registry calls from a settings store that each operation opens anew. A path goes through
 * SplitRoot and GroupOf to a group, and a value name through KeyOf to a key in it. Read turns the
 * stored variant into a registry type and bytes, which ValueChain turns into nodes for the caller.
 * Delete and WriteString first check that the root may be written and that the file could be read,
 * and they report success only when Sync does.
 */
#include "CKVTRegistry.h"

#include "CFxSettingsImpl.h"
#include "KVTChains.h"
#include "UserDataFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <QtEndian>

#include <memory>

namespace CKVTRegistry {
namespace {

struct RootName
{
  const char* name;
  Root root;
};
const RootName kRoots[] = {
  {"HKEY_CURRENT_USER", Root::CurrentUser},
  {"HKEY_LOCAL_MACHINE", Root::LocalMachine},
  {"HKEY_CLASSES_ROOT", Root::ClassesRoot},
  {"HKEY_USERS", Root::Users},
};

const char* NameOf(Root root)
{
  for (const RootName& entry : kRoots)
    if (entry.root == root)
      return entry.name;
  return "";
}

// The longest subkey name listed, as the registry's enumeration buffer allows.
constexpr int kMaxSubkeyName = 1023;

// The store's group of a key: the root's name, then the subkey's names.
bool GroupOf(const QString& path, QString& group, Root* rootOut = nullptr)
{
  QString subkey;
  const Root root = SplitRoot(path, subkey);
  if (root == Root::None)
    return false;
  QStringList parts{QLatin1String(NameOf(root))};
  for (const QString& part : subkey.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts))
    parts << part;
  group = parts.join(QLatin1Char('/'));
  if (rootOut)
    *rootOut = root;
  return true;
}

// The store's key of a value; false for a name the store cannot keep apart from a key.
bool KeyOf(const QString& valueName, QString& key)
{
  if (valueName.contains(QLatin1Char('/')))
    return false;
  key = QLatin1Char('=') + valueName;
  return true;
}

// The other two roots can still be read and listed.
bool Writable(Root root)
{
  return root == Root::CurrentUser || root == Root::ClassesRoot;
}

// Null when File has no folder to offer, so each caller tests the pointer before using the store.
std::unique_ptr<CFxSettingsImpl> OpenStore()
{
  const QString file = File();
  if (file.isEmpty())
    return nullptr;
  return std::make_unique<CFxSettingsImpl>(1, file, false);
}

// Whether the key exists: a root always, another key while it holds a value or a subkey.
bool KeyExists(CFxSettingsImpl& store, const QString& group)
{
  return !group.contains(QLatin1Char('/')) || store.HasGroup(CFxString(group));
}

// Writes the low byte first whatever the machine's own order, and adds no terminator: "A" gives
// the bytes 41 00.
QByteArray Utf16Bytes(const QString& text)
{
  QByteArray bytes;
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    bytes.append(char(unit & 0xFF)).append(char(unit >> 8));
  }
  return bytes;
}

// A stored value as the registry's type and bytes; false for a kind the registry has none of.
bool RegistryValue(const QVariant& value, int& type, QByteArray& data)
{
  switch (value.metaType().id()) {
  case QMetaType::Int:
  case QMetaType::UInt: {
    // Signed and unsigned numbers share this form, and ValueChain reads it back as signed: an
    // unsigned 4294967295 is stored as FF FF FF FF and comes out as -1.
    type = kDword;
    data.resize(4);
    qToLittleEndian<quint32>(value.toUInt(), data.data());
    return true;
  }
  case QMetaType::LongLong:
  case QMetaType::ULongLong: {
    type = kQword;
    data.resize(8);
    qToLittleEndian<qint64>(value.toLongLong(), data.data());
    return true;
  }
  case QMetaType::QString:
    type = kString;
    data = Utf16Bytes(value.toString()) + QByteArray(2, '\0');
    return true;
  case QMetaType::QByteArray:
    type = kBinary;
    data = value.toByteArray();
    return true;
  case QMetaType::QVariantList:
  case QMetaType::QStringList: {
    type = kMultiString;
    data.clear();
    for (const QVariant& item : value.toList()) {
      const QString text = item.toString();
      // An empty string would end the list where the registry reads it.
      if (!text.isEmpty())
        data += Utf16Bytes(text) + QByteArray(2, '\0');
    }
    // An empty string closes the list: "a" and "b" give 61 00 00 00 62 00 00 00 00 00, and an
    // empty list gives 00 00.
    data += QByteArray(2, '\0');
    return true;
  }
  default:
    return false;
  }
}

// The UTF-16 texts of bytes, up to a terminator.
QStringList Texts(const QByteArray& data, bool many)
{
  // Without many, exactly one text comes back, empty if the data is empty. With many, an empty
  // text ends the list. In both cases a last text without a terminator still counts, and an odd
  // byte at the end is ignored.
  QStringList texts;
  QString current;
  for (int i = 0; i + 1 < data.size(); i += 2) {
    const char16_t unit = char16_t(quint8(data[i]) | (quint8(data[i + 1]) << 8));
    if (unit == 0) {
      if (current.isEmpty() && many)
        break;
      texts << current;
      current.clear();
      if (!many)
        return texts;
      continue;
    }
    current.append(QChar(unit));
  }
  if (!current.isEmpty() || (!many && texts.isEmpty()))
    texts << current;
  return texts;
}

struct FreeChain
{
  void operator()(kvt_resbufW* chain) const { KVTChain::Free(chain); }
};

} // namespace

Root SplitRoot(const QString& path, QString& subkey)
{
  QString rest = path;
  if (rest.startsWith(QLatin1Char('\\')))
    rest.remove(0, 1);
  subkey.clear();
  for (const RootName& entry : kRoots) {
    const QString name = QLatin1String(entry.name);
    if (rest.compare(name, Qt::CaseInsensitive) == 0)
      return entry.root;
    // The root's name must be followed by a backslash, so neither HKEY_USERSX nor HKEY_USERS/X
    // names a root.
    if (rest.size() > name.size() && rest.startsWith(name, Qt::CaseInsensitive) && rest[name.size()] == QLatin1Char('\\')) {
      subkey = rest.mid(name.size() + 1);
      return entry.root;
    }
  }
  return Root::None;
}

kvt_resbufW* ValueChain(int type, const QByteArray& data)
{
  // The guard owns what has been linked so far, so that each early return below gives the nodes
  // back.
  KVTChain::Builder<kvt_resbufW> chain;
  std::unique_ptr<kvt_resbufW, FreeChain> guard;
  const auto add = [&](kvt_resbufW* node) {
    if (!node)
      return false;
    chain.Link(node);
    // From the second node on, the guard already holds this head. A reset without the release
    // would free the chain and keep a pointer to it.
    guard.release();
    guard.reset(chain.head);
    return true;
  };
  const auto text = [&](const QString& value) {
    kvt_resbufW* node = KVTChain::NewW(5005);
    if (!node)
      return false;
    if (!KVTChain::SetText(node, value)) {
      // This node is not linked yet, so the guard would not free it.
      KVTChain::Free(node);
      return false;
    }
    return add(node);
  };
  kvt_resbufW* head = KVTChain::NewW(5003);
  if (!add(head))
    return nullptr;
  head->value.int16 = std::int16_t(type);
  switch (type) {
  case kNone:
  case kBinary: {
    // The bytes must fit one node; longer data gives null instead of a shortened value.
    if (data.size() > KVTChain::kMaxChunk)
      return nullptr;
    kvt_resbufW* node = KVTChain::NewW(5022);
    // The node is linked before it is filled, so the guard covers it if SetBinary fails.
    if (!add(node) || !KVTChain::SetBinary(node, data.constData(), int(data.size())))
      return nullptr;
    break;
  }
  case kString:
  case kExpandString:
    if (!text(Texts(data, false).value(0)))
      return nullptr;
    break;
  case kDword:
  case kDwordBigEndian: {
    // Bytes after the fourth are ignored. The bytes 00 00 00 05 read as 5 in big-endian order and
    // as 83886080 in little-endian order.
    if (data.size() < 4)
      return nullptr;
    kvt_resbufW* node = KVTChain::NewW(5010);
    if (!add(node))
      return nullptr;
    // A big-endian value reads as the number it stores.
    node->value.int32 = type == kDword ? qFromLittleEndian<qint32>(data.constData()) : qFromBigEndian<qint32>(data.constData());
    break;
  }
  case kMultiString:
    // One text node per item; an empty list leaves the type node alone in the chain.
    for (const QString& item : Texts(data, true))
      if (!text(item))
        return nullptr;
    break;
  case kQword:
    // A 64-bit number goes out as signed decimal text: eight bytes of FF give "-1".
    if (data.size() < 8 || !text(QString::number(qFromLittleEndian<qint64>(data.constData()))))
      return nullptr;
    break;
  default:
    return nullptr;
  }
  // The chain is complete and passes to the caller, so the guard must let go of it first.
  guard.release();
  return chain.Take();
}

QString File()
{
  const QString folder = GetUserDataFolder(0, false, true, false);
  return folder.isEmpty() ? QString() : QDir::cleanPath(folder + QStringLiteral("/Registry.xml"));
}

// A null valueName deletes the key itself; a pointer to an empty string deletes the key's default
// value.
int Delete(const QString& path, const QString* valueName)
{
  QString group, key;
  Root root = Root::None;
  if (!GroupOf(path, group, &root) || !Writable(root) || (valueName && !KeyOf(*valueName, key)))
    return KVT_RESULT_ERROR;
  std::unique_ptr<CFxSettingsImpl> store = OpenStore();
  if (!store || store->ReadFailed() || !KeyExists(*store, group))
    return KVT_RESULT_ERROR;
  if (valueName) {
    // An invalid variant means that the value is not there, which is a failure and not a deletion
    // already done.
    if (!store->GetVariant(group, key).isValid())
      return KVT_RESULT_ERROR;
    store->Remove(CFxString(group), CFxString(key));
  } else {
    // A root cannot be deleted, nor a key that still has subkeys.
    if (!group.contains(QLatin1Char('/')) || !store->GetGroups(CFxString(group)).empty())
      return KVT_RESULT_ERROR;
    store->RemoveGroup(CFxString(group));
  }
  return store->Sync() ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

kvt_resbufW* ListSubkeys(const QString& path)
{
  QString group;
  if (!GroupOf(path, group))
    return nullptr;
  std::unique_ptr<CFxSettingsImpl> store = OpenStore();
  if (!store || !KeyExists(*store, group))
    return nullptr;
  KVTChain::Builder<kvt_resbufW> chain;
  for (const CFxString& name : store->GetGroups(CFxString(group))) {
    const QString text = name.toQString();
    // A name over the limit is left out, and the rest of the list still goes out.
    if (text.size() > kMaxSubkeyName)
      continue;
    kvt_resbufW* node = KVTChain::NewW(5005);
    if (!node || !KVTChain::SetText(node, text)) {
      KVTChain::Free(node);
      KVTChain::Free(chain.Take());
      return nullptr;
    }
    chain.Link(node);
  }
  return chain.Take();
}

kvt_resbufW* Read(const QString& path, const QString& valueName)
{
  QString group, key;
  if (!GroupOf(path, group) || !KeyOf(valueName, key))
    return nullptr;
  std::unique_ptr<CFxSettingsImpl> store = OpenStore();
  if (!store)
    return nullptr;
  int type = 0;
  QByteArray data;
  // A missing value arrives as an invalid variant, which RegistryValue refuses like any kind it
  // does not know.
  if (!RegistryValue(store->GetVariant(group, key), type, data))
    return nullptr;
  return ValueChain(type, data);
}

// Unlike Delete, this does not ask KeyExists: a key comes into being with the first value written
// to it.
int WriteString(const QString& path, const QString& valueName, const QString& value)
{
  QString group, key;
  Root root = Root::None;
  if (!GroupOf(path, group, &root) || !Writable(root) || !KeyOf(valueName, key))
    return KVT_RESULT_ERROR;
  std::unique_ptr<CFxSettingsImpl> store = OpenStore();
  // A file that exists but cannot be read is not replaced by one holding this value alone.
  if (!store || store->ReadFailed())
    return KVT_RESULT_ERROR;
  store->SetString(group, key, value);
  return store->Sync() ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

} // namespace CKVTRegistry
