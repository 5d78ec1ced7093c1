#pragma once
// CFxWorkingSelectionSet: the document's working set, the entities a command gathers one at a
// time with Append. Entering and leaving are announced to the observer (which marks and
// unmarks the entity on the screen once the view can); an empty set that receives an entity
// announces the start and the end of a selection around it.
//
// This is the least a document needs of a selection set of its own until the render
// library's selection sets exist; it then derives from their base and keeps this behaviour.
#include "OdDbObjectId.h"

#include <functional>
#include <vector>

class CFxDocument;

class CFxWorkingSelectionSet
{
public:
  // What the set tells about itself: 0 selection started, 1 selection ended, 2 entity
  // entered, 3 entity left.
  enum Event { kSelectionStarted, kSelectionEnded, kEntered, kLeft };
  using Observer = std::function<void(Event, const OdDbObjectId&)>;

  explicit CFxWorkingSelectionSet(CFxDocument* document) : m_document(document) {}

  // Puts the entity into the set (once); always true. The flag is not used.
  bool Append(const OdDbObjectId& id, bool flag = false);
  // Takes the entity out; false when it was not in the set.
  bool Remove(const OdDbObjectId& id);
  void Clear();
  bool Contains(const OdDbObjectId& id) const;
  size_t Count() const { return m_ids.size(); }
  const std::vector<OdDbObjectId>& Ids() const { return m_ids; }

  CFxDocument* GetDocument() const { return m_document; }
  void SetObserver(Observer observer) { m_observer = std::move(observer); }

private:
  void Tell(Event event, const OdDbObjectId& id) const;

  CFxDocument* m_document;
  std::vector<OdDbObjectId> m_ids;
  Observer m_observer;
};
