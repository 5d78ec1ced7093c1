#include "OdRxDictionary.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemRegistry.h"
#include <QHash>
#include <algorithm>
#include <QMutex>
#include <atomic>
#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxIterator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDictionaryIterator, OdRxIterator)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDictionary, OdRxObject)

namespace {

// Counts every entry put or removed in any dictionary (see odrxDictionaryChanges).
std::atomic<OdUInt32> g_changes{ 0 };

struct Entry
{
  OdString key;
  OdRxObjectPtr object;
  OdUInt32 id = 0;
};

// Walks a snapshot of the entries taken when the iterator was made.
class DictionaryIterator : public OdRxDictionaryIterator
{
public:
  void init(std::vector<Entry>&& entries) { m_entries = std::move(entries); }
  bool done() const override { return m_pos >= m_entries.size(); }
  bool next() override
  {
    if (m_pos < m_entries.size())
      ++m_pos;
    return !done();
  }
  OdRxObjectPtr object() const override { return done() ? OdRxObjectPtr() : m_entries[m_pos].object; }
  OdString getKey() const override { return done() ? OdString() : m_entries[m_pos].key; }
  OdUInt32 id() const override { return done() ? 0 : m_entries[m_pos].id; }

private:
  std::vector<Entry> m_entries;
  size_t m_pos = 0;
};

class Dictionary : public OdRxDictionary
{
public:
  void setCaseSensitive(bool on) { m_caseSensitive = on; }

  OdRxObjectPtr getAt(const OdString& key) const override
  {
    QMutexLocker lock(&m_mutex);
    auto it = m_map.constFind(norm(key));
    return it == m_map.constEnd() ? OdRxObjectPtr() : it.value().object;
  }

  OdRxObjectPtr putAt(const OdString& key, OdRxObject* object, OdUInt32* retId) override
  {
    if (!object)
      throw OdError(eNullObjectPointer);
    QMutexLocker lock(&m_mutex);
    const QString k = norm(key);
    auto it = m_map.find(k);
    OdRxObjectPtr previous;
    if (it != m_map.end()) {
      previous = it.value().object;
      it.value().object = object;
      if (retId)
        *retId = it.value().id;
    } else {
      Entry e;
      e.key = key;
      e.object = object;
      e.id = m_nextId++;
      if (retId)
        *retId = e.id;
      m_map.insert(k, e);
    }
    g_changes.fetch_add(1, std::memory_order_release);
    return previous;
  }

  OdRxObjectPtr remove(const OdString& key) override
  {
    QMutexLocker lock(&m_mutex);
    auto it = m_map.find(norm(key));
    if (it == m_map.end())
      return OdRxObjectPtr();
    OdRxObjectPtr removed = it.value().object;
    m_map.erase(it);
    g_changes.fetch_add(1, std::memory_order_release);
    return removed;
  }

  bool has(const OdString& key) const override
  {
    QMutexLocker lock(&m_mutex);
    return m_map.contains(norm(key));
  }

  OdUInt32 numEntries() const override
  {
    QMutexLocker lock(&m_mutex);
    return OdUInt32(m_map.size());
  }

  OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type) override
  {
    std::vector<Entry> entries;
    {
      QMutexLocker lock(&m_mutex);
      entries.reserve(m_map.size());
      for (const Entry& e : m_map)
        entries.push_back(e);
    }
    if (type == OdRx::kDictCollated)
      std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    else
      std::sort(entries.begin(), entries.end(),
                [this](const Entry& a, const Entry& b) { return norm(a.key) < norm(b.key); });
    OdSmartPtr<DictionaryIterator> it = OdRxObjectImpl<DictionaryIterator>::createObject();
    it->init(std::move(entries));
    return OdRxDictionaryIteratorPtr(it.get());
  }

  bool isCaseSensitive() const override { return m_caseSensitive; }

private:
  // The key as looked up: upper case unless the dictionary is case-sensitive. Most names come
  // in upper case already and are taken as they are, without a copy.
  QString norm(const OdString& key) const
  {
    const QString& k = key.qstr();
    if (m_caseSensitive)
      return k;
    // Keys are mostly ASCII names in capitals already (the variables' names): those are their
    // own key without the full case check.
    bool plain = true;
    for (const QChar c : k)
      if (c.unicode() >= 0x80 || (c.unicode() >= u'a' && c.unicode() <= u'z')) {
        plain = false;
        break;
      }
    return plain || k.isUpper() ? k : k.toUpper();
  }

  // Looked up by every variable read and written: a hash, its key order made only when asked.
  QHash<QString, Entry> m_map;
  OdUInt32 m_nextId = 0;
  bool m_caseSensitive = true;
  mutable QMutex m_mutex;
};

} // namespace

OdUInt32 odrxDictionaryChanges() { return g_changes.load(std::memory_order_acquire); }

void odrxNoteDictionaryChange() { g_changes.fetch_add(1, std::memory_order_release); }

OdRxDictionaryPtr odrxCreateRxDictionary(bool caseSensitive)
{
  OdSmartPtr<Dictionary> d = OdRxObjectImpl<Dictionary>::createObject();
  d->setCaseSensitive(caseSensitive);
  return OdRxDictionaryPtr(d.get());
}
