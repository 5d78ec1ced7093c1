#pragma once
// CKVTRegistry: the registry that add-ons read and write through the interface. There is no
// system registry here: its keys are kept in one settings file of the program's settings store,
// "Registry.xml" in the per-user data folder, below a group per root key. The program keeps
// none of its own settings there.
//
// A key path names its root first ("HKEY_CURRENT_USER\Software\Maker"); a key's values are
// stored under their names with a leading "=" (the unnamed default value as "=" alone), so
// that a value and a subkey of one name stay apart. Stored types read as the registry's: a
// 32-bit integer as REG_DWORD, a 64-bit one as REG_QWORD, a text as REG_SZ, bytes as
// REG_BINARY, a list of texts as REG_MULTI_SZ. Add-ons write only below HKEY_CURRENT_USER and
// HKEY_CLASSES_ROOT, as a user may.
#include <kvt.h>

#include <QByteArray>
#include <QString>

namespace CKVTRegistry {

enum class Root { None, CurrentUser, LocalMachine, ClassesRoot, Users };

// Registry value types.
constexpr int kNone = 0, kString = 1, kExpandString = 2, kBinary = 3, kDword = 4, kDwordBigEndian = 5,
              kMultiString = 7, kQword = 11;

// Splits a key path into its root (None for a path that names none of the four) and the
// subkey below it. A leading "\" is dropped first.
Root SplitRoot(const QString& path, QString& subkey);

// The chain of a value read: a type node (5003), then the data as the type's nodes. data holds
// the value's bytes as the registry hands them out (texts UTF-16, little-endian numbers). Null
// for a type without an add-on form, data too short for its type, or no memory.
kvt_resbufW* ValueChain(int type, const QByteArray& data);

// The file the registry is kept in.
QString File();

// The operations on the file. Each fails (-5001 or null) for a path without a known root, a
// key that does not exist, or a value name that holds "/".
int Delete(const QString& path, const QString* valueName);
kvt_resbufW* ListSubkeys(const QString& path);
kvt_resbufW* Read(const QString& path, const QString& valueName);
int WriteString(const QString& path, const QString& valueName, const QString& value);

} // namespace CKVTRegistry
