#include "CFxDatabaseHistoryImpl.h"

#include "CFxFindFileDatabaseData.h"
#include "CFxHistoryDeque.h"
#include "CFxDatabase.h"
#include "CFxPLineVertexHistory.h"
#include "CFxRefEditHistory.h"
#include "CFxUCSHistory.h"

namespace {
// "FINDFILEDATA": exactly one record, the drawing's cache of support-file look-ups; it is
// never empty and pushing or popping changes nothing.
class CFxFindFileDatabaseCache : public CFxHistoryStack
{
public:
  using Data = CFxFindFileDatabaseData;

  bool IsEmpty() const override { return false; }
  CFxHistoryItem* Top() override { return &m_data; }
  void Pop() override {}
  void Push(const CFxHistoryItem&) override {}
  int GetStackDepth() const override { return 1; }

private:
  Data m_data;
};
} // namespace

CFxDatabaseHistoryImpl::CFxDatabaseHistoryImpl(CFxDatabase* db)
{
  m_stacks[QStringLiteral("VERTEXMARKER")] = std::make_unique<CFxPLineVertexHistory>(db);
  m_stacks[QStringLiteral("CCS")] = std::make_unique<CFxUCSHistory>(db);
  m_stacks[QStringLiteral("REFEDIT")] = std::make_unique<CFxRefEditHistory>(db);
  m_stacks[QStringLiteral("REFEDITUNDO")] = std::make_unique<CFxRefEditHistoryForUndo>();
  m_stacks[QStringLiteral("FINDFILEDATA")] = std::make_unique<CFxFindFileDatabaseCache>();
  m_stacks[QStringLiteral("LASTDIM")] = std::make_unique<CFxDimensionHistory>(db);
  m_stacks[QStringLiteral("AUTOSAVE")] = std::make_unique<CFxAutoSaveHistory>(db);
}

CFxDatabaseHistoryImpl::~CFxDatabaseHistoryImpl()
{
  // In name order; the stacks that are database reactors detach themselves first.
  for (auto& entry : m_stacks)
    entry.second.reset();
  m_stacks.clear();
}

CFxHistoryStack* CFxDatabaseHistoryImpl::GetHistoryStack(const CFxString& name)
{
  auto it = m_stacks.find(name.toQString());
  return it == m_stacks.end() ? nullptr : it->second.get();
}

void CFxDatabaseHistoryImpl::SetHistoryStack(const CFxString& name, CFxHistoryStack* stack)
{
  // The stack replaced is destroyed, not leaked; storing the stack already there again keeps it.
  std::unique_ptr<CFxHistoryStack>& slot = m_stacks[name.toQString()];
  if (slot.get() != stack)
    slot.reset(stack);
}
