#pragma once
// CFxWorkingSelectionSet: the document's working set, the entities a command gathers one at a
// time with Append. Its members are marked on the screen: an entity that enters is redrawn with
// the working-set flag and its graphics cache item says it belongs to the working set (the
// views then draw every other entity faded); one that leaves is redrawn without. Entering and
// leaving are also announced to the observer; an empty set that receives an entity announces
// the start and the end of a selection around it.
#include "CFxSelectionSetImplPrivate.h"
#include "OdDbObjectId.h"

#include <functional>
#include <vector>

class CFxDocument;

class CFxWorkingSelectionSet : public CFxSelectionSetImplPrivate
{
public:
  // What the set tells about itself: 0 selection started, 1 selection ended, 2 entity
  // entered, 3 entity left.
  enum Event { kSelectionStarted, kSelectionEnded, kEntered, kLeft };
  using Observer = std::function<void(Event, const OdDbObjectId&)>;

  explicit CFxWorkingSelectionSet(CFxDocument* document);

  // Puts the entity into the set (once); always true. The flag is not used.
  bool Append(const OdDbObjectId& id, bool flag = false) override;
  // Takes the entity out; false when it was not in the set.
  bool Remove(const OdDbObjectId& id) { return RemoveEntity(id); }
  void Clear() { RemoveAll(); }
  bool Contains(const OdDbObjectId& id) const { return IsMember(id); }
  size_t Count() const { return size_t(GetLength()); }
  const std::vector<OdDbObjectId>& Ids() const { return GetIdArray(); }

  CFxDocument* GetDocument() const { return m_document; }
  void SetObserver(Observer observer) { m_observer = std::move(observer); }

  void OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points, CFxView* view) override;
  void OnSelectionEnded() override;
  void OnObjectAppended(const OdDbObjectId& id) override;
  void OnObjectRemoved(OdDbObjectId id) override;

private:
  void Tell(Event event, const OdDbObjectId& id) const;
  // Redraws the entity with the working-set mark set or cleared, in its graphics cache item too.
  static void Mark(const OdDbObjectId& id, bool in);

  CFxDocument* m_document;
  Observer m_observer;
};
