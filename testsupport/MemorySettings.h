/*
 * Keeps settings in two maps that share one form of key, so lookups ignore case and slashes around
 * the group. A binary value has its bytes in one map and an empty text in the other; group
 * searches, presence checks and the emptiness test look only at the text map, so writing and
 * removing must keep both in step.
 */
#pragma once
// A settings store in memory for tests: values as text under "group/key" (lower case), byte
// arrays (binary chunks, type 5) beside them, child groups listed sorted by name (as Qt's
// settings do).
#include "CFxSettings.h"
#include "OdResBuf.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class MemorySettings : public CFxSettings
{
public:
  // "group/key" (lower case) to value.
  QMap<QString, QString> values;
  // "group/key" (lower case) to the bytes of a binary value.
  QMap<QString, QByteArray> bytes;

  // Strips slashes at both ends but keeps inner ones: "/Recent/Files/" becomes "recent/files".
  static QString Norm(const CFxString& g) { return g.toQString().toLower().remove(QRegularExpression("^/+|/+$")); }
  static QString Key(const CFxString& g, const CFxString& k) { return Norm(g) + "/" + k.toQString().toLower(); }

  bool HasGroup(const CFxString& group) const override
  {
    // The closing slash keeps group "a" from matching keys of a group "ab".
    const QString prefix = Norm(group) + "/";
    for (auto it = values.begin(); it != values.end(); ++it)
      if (it.key().startsWith(prefix))
        return true;
    return false;
  }
  bool Contains(const CFxString& group, const CFxString& key) const override { return values.contains(Key(group, key)); }
  std::vector<CFxString> GetGroups(const CFxString& group) const override
  {
    const QString prefix = Norm(group) + "/";
    QStringList names;
    for (auto it = values.begin(); it != values.end(); ++it) {
      if (!it.key().startsWith(prefix))
        continue;
      const QString rest = it.key().mid(prefix.size());
      // For group "a", key "a/b/c/k" leaves "b/c/k" and gives the child "b"; "a/k" leaves "k", a
      // value of the group itself, and is passed over.
      if (rest.contains('/') && !names.contains(rest.section('/', 0, 0)))
        names << rest.section('/', 0, 0);
    }
    // Map order is not name order: "b-c/x" comes before "b/x" because "-" sorts before "/", yet
    // "b" must be listed before "b-c".
    names.sort();
    std::vector<CFxString> out;
    for (const QString& n : names)
      out.push_back(CFxString(n));
    return out;
  }
  std::vector<CFxString> GetKeys(const CFxString&) const override { return {}; }
  int GetValueType(const CFxString& group, const CFxString& key) const override
  {
    // Bytes are asked first because a binary key is in the text map too and would otherwise be
    // reported as text.
    if (bytes.contains(Key(group, key)))
      return 5;
    return Contains(group, key) ? 4 : 0;
  }
  OdResBufPtr GetResBufValue(const CFxString& group, const CFxString& key, int) const override
  {
    if (bytes.contains(Key(group, key))) {
      OdResBufPtr value = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
      value->setBytes(bytes.value(Key(group, key)));
      return value;
    }
    // A key that is not there gives an empty string value, not a null pointer.
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(values.value(Key(group, key))));
  }
  void SetResBufValue(const CFxString& group, const CFxString& key, OdResBufPtr value) override
  {
    if (value->restype() == OdResBuf::kDxfBinaryChunk) {
      bytes.insert(Key(group, key), value->getBytes());
      values.insert(Key(group, key), QString());
      return;
    }
    // Without this, a text written over a binary value would still be read back as the old bytes.
    bytes.remove(Key(group, key));
    values.insert(Key(group, key), value->getString().qstr());
  }
  void Remove(const CFxString& group, const CFxString& key) override
  {
    values.remove(Key(group, key));
    bytes.remove(Key(group, key));
  }
  void RemoveGroup(const CFxString& group) override
  {
    const QString prefix = Norm(group) + "/";
    // Erasing returns the following entry, so the iterator is advanced only when an entry is kept.
    for (auto it = values.begin(); it != values.end();)
      it = it.key().startsWith(prefix) ? values.erase(it) : std::next(it);
    for (auto it = bytes.begin(); it != bytes.end();)
      it = it.key().startsWith(prefix) ? bytes.erase(it) : std::next(it);
  }
  bool IsEmpty() const override { return values.isEmpty(); }
  bool HasChildGroup(const CFxString& group, const CFxString& name) const override
  {
    return HasGroup(group + CFxString("/") + name);
  }
};
