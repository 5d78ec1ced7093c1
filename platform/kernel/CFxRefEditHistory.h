#pragma once
// CFxRefEditHistory: the "REFEDIT" history stack of a drawing: the records of the open in-place
// reference or block edits (CFxRefEditSettings), newest on top, and the name of the reference
// being edited (empty while nothing is edited in place; REFEDITNAME shows it). Every push
// stores a copy, also one equal to the top.
//
// Attached to its drawing as a database reactor for its whole life, it hands the drawing's
// object notifications to the top record while the name is not empty: appended and re-appended
// objects join the edit's working set, unappended ones leave it, erasures and modifications
// are noted. While the name is empty every notification is ignored.
//
// CFxRefEditHistoryForUndo, the "REFEDITUNDO" stack, keeps the records that undo moves aside;
// it has no drawing and hears nothing.
#include "CFxDatabaseReactor.h"
#include "CFxHistoryStack.h"
#include "CFxString.h"
#include "OdStaticRxObject.h"

#include <deque>
#include <memory>

class OdDbDatabase;
class CFxRefEditSettings;

class CFxRefEditHistory : public CFxHistoryStack, public OdStaticRxObject<CFxDatabaseReactor>
{
public:
  // Attaches itself to the drawing when one is given.
  explicit CFxRefEditHistory(OdDbDatabase* db);
  ~CFxRefEditHistory() override;
  CFxRefEditHistory(const CFxRefEditHistory&) = delete;
  CFxRefEditHistory& operator=(const CFxRefEditHistory&) = delete;

  bool IsEmpty() const override { return m_items.empty(); }
  CFxHistoryItem* Top() override { return m_items.empty() ? nullptr : m_items.back().get(); }
  void Pop() override;
  void Push(const CFxHistoryItem& item) override;
  int GetStackDepth() const override { return int(m_items.size()); }

  OdString GetName() const { return m_name.toOdString(); }
  // Stores the name; then, when the stack holds a record, the top record's external drawing is
  // locked for a name that is not empty and unlocked for an empty one.
  void SetName(const OdString& name);

  // The stack under "REFEDIT" of the drawing's history, as this class; null when the drawing,
  // its history or the stack is missing.
  static CFxRefEditHistory* Of(OdDbDatabase* db);

  void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectReAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectUnAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased = true) override;

private:
  // The top record while an edit is open (name not empty); null otherwise.
  CFxRefEditSettings* openEdit();

  std::deque<std::unique_ptr<CFxHistoryItem>> m_items;
  CFxString m_name;
  OdDbDatabase* m_db;
};

class CFxRefEditHistoryForUndo : public CFxRefEditHistory
{
public:
  CFxRefEditHistoryForUndo() : CFxRefEditHistory(nullptr) {}
};
