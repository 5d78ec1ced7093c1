#pragma once
// CFxUIItemDefinitionCollectionImpl: the command definitions of one group, ordered by
// identifier, at most one per identifier. It owns its non-transient definitions.
#include "CFxUIItems.h"
#include "CFxUIItemDefinitionImpl.h"

#include <QHash>
#include <QStringList>
#include <memory>

class CFxUIItemDefinitionCollectionImpl : public CFxUIItemDefinitionCollection
{
public:
  explicit CFxUIItemDefinitionCollectionImpl(CFxUIGroupImpl* group = nullptr) : m_group(group) {}
  ~CFxUIItemDefinitionCollectionImpl() override;
  // Deletes every definition that is not transient through the manager (one that items still use
  // is left to them) and empties the collection.
  void DeleteAll();
  CFxUIItemDefinitionCollectionImpl(const CFxUIItemDefinitionCollectionImpl&) = delete;
  CFxUIItemDefinitionCollectionImpl& operator=(const CFxUIItemDefinitionCollectionImpl&) = delete;

  // Takes the definition; false (and the caller keeps it) for null, an empty identifier or an
  // identifier already held.
  bool Add(CFxUIItemDefinition* definition) override;
  CFxUIItemDefinitionImpl* FindById(const CFxString& id) const override;
  CFxUIItemDefinitionImpl* FindByCommand(const QString& command) const;
  bool Contains(const CFxUIItemDefinition* definition) const override;
  void SetGroup(CFxUIGroup* group) override { m_group = GroupImplOf(group); }
  // Definitions are never given made-up identifiers.
  CFxString GetPrefix() const override { return CFxString(); }
  // Hands the definition back to the caller; false when it is not held.
  bool Remove(CFxUIItemDefinitionImpl* definition);
  int GetCount() const { return int(m_items.size()); }
  // Definitions in identifier order.
  std::vector<CFxUIItemDefinitionImpl*> Items() const;
  // A new walk over the definitions in identifier order; the caller deletes it.
  CFxUIIterator<CFxUIItemDefinition>* GetIterator() const override;

  // Reads every "definition" below the section; skipped ones are described in skipped.
  void ReadXml(const QDomElement& section, QStringList& skipped);
  void WriteXml(QDomElement& group) const;

  // Change records of the override document's "definitions" section, keyed by "id", in
  // identifier order; transient definitions take no part.
  bool WriteOverrides(QDomElement& section, const CFxUIItemDefinitionCollectionImpl& base) const;
  // Applies the records. A changed definition takes the record's fields; an added one whose
  // identifier is held already gives the held one its fields (the items that run it follow);
  // a removed one is noted in removed, because items of other sections may still run it:
  // DropUnused takes out and deletes those that nothing runs once every section is applied.
  void ApplyOverrides(const QDomElement& section, QStringList& removed);
  void DropUnused(const QStringList& removed);
  // Every "MenuMacro" below a foreign "MacroGroup"; one whose identifier is empty or taken is
  // dropped and reported in skipped.
  bool ImportForeign(const QDomElement& macroGroup, QStringList& skipped);

private:
  CFxUIGroupImpl* m_group;
  // By identifier; put in identifier order when they are walked (Items). A hash costs less
  // than half of what an ordered tree costs for each of the many definitions of a large menu.
  QHash<QString, CFxUIItemDefinitionImpl*> m_items;
};
