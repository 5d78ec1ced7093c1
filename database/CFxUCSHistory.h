#pragma once
// CFxUCSHistory: the "CCS" stack: previous coordinate systems (CFxCCSInfo records), model
// space and paper space kept apart. Which of the two sequences an operation sees follows the
// drawing's space at the moment of the operation (CFxUtils::IsModelModeActive). Before every
// operation the top record is validated: one whose named coordinate system has been erased
// is made an unnamed one. A record equal to the top is not pushed again.
//
// The stack is attached to its drawing as a database reactor for its whole life; no database
// event changes it.
#include "CFxDatabaseReactor.h"
#include "CFxHistoryDeque.h"
#include "OdStaticRxObject.h"

class CFxDatabase;

class CFxUCSHistory : public CFxHistoryStack, public OdStaticRxObject<CFxDatabaseReactor>
{
public:
  explicit CFxUCSHistory(CFxDatabase* db);
  ~CFxUCSHistory() override;
  CFxUCSHistory(const CFxUCSHistory&) = delete;
  CFxUCSHistory& operator=(const CFxUCSHistory&) = delete;

  bool IsEmpty() const override { return active().IsEmpty(); }
  CFxHistoryItem* Top() override { return active().Top(); }
  void Pop() override { active().Pop(); }
  void Push(const CFxHistoryItem& item) override { active().Push(item); }
  int GetStackDepth() const override { return active().GetStackDepth(); }

  // Validates the top record of the current space's sequence until its named coordinate
  // system, if any, is not an erased one.
  void ValidateTop() const;

  void headerSysVarWillChange(const OdDbDatabase*, const OdString&) override {}

private:
  // The sequence of the current space, its top validated.
  CFxHistoryDeque& active() const;
  CFxHistoryDeque& current() const;

  CFxDatabase* m_db;
  mutable CFxHistoryDeque m_model{true};
  mutable CFxHistoryDeque m_paper{true};
};
