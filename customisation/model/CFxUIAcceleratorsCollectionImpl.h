#pragma once
// CFxUIAcceleratorsCollectionImpl: the accelerators of one group, in file order; it owns them.
#include "CFxUIGroupCast.h"
#include "CFxUIItems.h"
#include "CFxUIAcceleratorImpl.h"
#include "CFxUIItemImpl.h"
#include "CFxUIItemFactory.h"

#include <QMultiHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

class CFxUIAcceleratorsCollectionImpl : public CFxUIAcceleratorsCollection
{
public:
  explicit CFxUIAcceleratorsCollectionImpl(CFxUIGroupImpl* group = nullptr) : m_group(group) {}
  ~CFxUIAcceleratorsCollectionImpl() override { Clear(); }
  CFxUIAcceleratorsCollectionImpl(const CFxUIAcceleratorsCollectionImpl&) = delete;
  CFxUIAcceleratorsCollectionImpl& operator=(const CFxUIAcceleratorsCollectionImpl&) = delete;
  // Deletes every accelerator through the manager and empties the collection.
  void Clear();

  // Takes the accelerator (false, the caller keeps it, for null or one already held); one
  // without an identifier gets a new "MA_" one, unique in this collection.
  bool Add(CFxUIAccelerator* accelerator) override;
  // Hands the accelerator back to the caller; false when it is not held.
  bool Remove(CFxUIAccelerator* accelerator) override;
  int GetCount() const override { return int(m_items.size()); }
  // Throws OdError_InvalidIndex for an index outside 0 to count-1.
  CFxUIAcceleratorImpl* GetAt(int index) const override;
  void SetGroup(CFxUIGroup* group) override { m_group = GroupImplOf(group); }
  CFxString GetPrefix() const override { return CFxString(u"MA"); }
  CFxUIAcceleratorImpl* FindByUID(const QString& uid) const;
  // The key of the first accelerator that runs the definition; false when none does.
  bool FindKeySequence(const CFxUIItemDefinitionImpl* definition, QKeySequence& key) const;

  void ReadXml(const QDomElement& section, CFxUIGroupImpl* group, QStringList& skipped);
  void WriteXml(QDomElement& section) const;
  // Change records of the override document's "accelerators" section, keyed by "id".
  bool WriteOverrides(QDomElement& section, const CFxUIAcceleratorsCollectionImpl& base) const;
  void ApplyOverrides(const QDomElement& section);
  // The "MenuAccelerator" children of a foreign "AcceleratorRoot"; those whose macro or key
  // cannot be used are dropped and reported in skipped.
  bool ImportForeign(const QDomElement& root, CFxUIGroupImpl* group, QStringList& skipped);

private:
  CFxUIGroupImpl* m_group;
  std::vector<CFxUIItemFactory::Ptr<CFxUIAcceleratorImpl>> m_items;
  // The accelerators held, and by the identifier they had when they came.
  QSet<const CFxUIAcceleratorImpl*> m_held;
  QMultiHash<QString, CFxUIAcceleratorImpl*> m_byUid;
};
