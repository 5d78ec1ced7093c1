#pragma once
// CFxDatabaseHistoryImpl: the named history stacks of one drawing. It starts with the stacks
// "VERTEXMARKER", "CCS", "REFEDIT", "REFEDITUNDO", "FINDFILEDATA", "LASTDIM" and "AUTOSAVE"
// and owns every stack it holds.
#include "CFxDatabaseHistory.h"
#include "CFxHistoryStack.h"

#include <QString>

#include <map>
#include <memory>

class CFxDatabase;

class CFxDatabaseHistoryImpl : public CFxDatabaseHistory
{
public:
  explicit CFxDatabaseHistoryImpl(CFxDatabase* db);
  ~CFxDatabaseHistoryImpl();

  CFxHistoryStack* GetHistoryStack(const CFxString& name) override;
  void SetHistoryStack(const CFxString& name, CFxHistoryStack* stack) override;

private:
  std::map<QString, std::unique_ptr<CFxHistoryStack>> m_stacks;
};
