/*
 * Keeps the list of layout reactors and carries out the operations on a drawing's sheets:
 * creating, copying, deleting, renaming and moving them. An operation checks its input first and
 * throws OdError before it changes anything; then it edits the drawing and tells the reactors, and
 * deletion also announces itself beforehand. A sheet is a pair of objects, a layout and its
 * paper-space block, each holding the other's id, so the two are made and erased together. The
 * drawing passed in holds all the layout data; the manager itself stores nothing but the reactors.
 */
#include "OdDbLayoutManager.h"

#include "CFxDbExtension.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbLayout.h"
#include "OdDbStandardContents.h"
#include "OdDbSymbolTable.h"
#include "OdError.h"

#include <QString>

#include <algorithm>

// Null and repeated pointers are ignored, so a reactor is called once per notification and a
// single removeReactor undoes any number of adds. The list does not own its reactors: each has to
// be removed before it is destroyed, or the next notification calls a dead object.
void OdDbLayoutManager::addReactor(OdDbLayoutManagerReactor* reactor)
{
  if (reactor && !hasReactor(reactor))
    m_reactors.push_back(reactor);
}

// A pointer that is not in the list changes nothing. The others keep their order, which is the
// order they are called in.
void OdDbLayoutManager::removeReactor(OdDbLayoutManagerReactor* reactor)
{
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

bool OdDbLayoutManager::hasReactor(const OdDbLayoutManagerReactor* reactor) const
{
  return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
}

template <class Call>
void OdDbLayoutManager::fire(Call call)
{
  // A snapshot: reactors may add or remove themselves (or others) while they are told.
  const std::vector<OdDbLayoutManagerReactor*> snapshot = m_reactors;
  for (OdDbLayoutManagerReactor* reactor : snapshot) {
    // The live list is checked again because a reactor told earlier may have removed, or even
    // destroyed, this one since the snapshot. With A, B and C listed, if A removes B, B is skipped
    // and C is still called.
    if (hasReactor(reactor))
      call(reactor);
  }
}

// The switch and activation notifications are only passed on here; the layout operations below do
// not fire them directly.
void OdDbLayoutManager::fireLayoutToBeSwitched(const OdString& oldLayoutName, const OdDbObjectId& oldLayoutId)
{
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutToBeSwitched(oldLayoutName, oldLayoutId); });
}

void OdDbLayoutManager::fireLayoutSwitched(const OdString& newLayoutName, const OdDbObjectId& newLayoutId)
{
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutSwitched(newLayoutName, newLayoutId); });
}

void OdDbLayoutManager::fireLayoutToBeActivated(const OdString& newLayoutName, const OdDbObjectId& newLayoutId)
{
  fire([&](OdDbLayoutManagerReactor* r) {
    // Looked up for each reactor: a reactor may remove the hook while it is told.
    if (CFxDbExtension* hook = GetFxDbExtension())
      hook->notifyLayoutToBeActivated(r, newLayoutName, newLayoutId);
  });
}

OdDbLayoutManager& OdDbLayoutManager::instance()
{
  // Built on the first call and shared from then on, so reactors added anywhere in the process
  // land in the same list.
  static OdDbLayoutManager manager;
  return manager;
}

// ---- Layout operations -----------------------------------------------------------------------------

namespace {

OdDbDictionaryPtr layoutDictionary(OdDbDatabase* db, OdDb::OpenMode mode)
{
  return OdDbDictionary::cast(db->getLayoutDictionaryId(true).openObject(mode));
}

// Throws eKeyNotFound instead of returning null, so the callers can use the result without a
// check.
OdDbLayoutPtr layoutNamed(OdDbDatabase* db, const OdString& name, OdDb::OpenMode mode = OdDb::kForRead)
{
  const OdDbObjectId id = db->findLayoutNamed(name);
  OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(mode));
  if (layout.isNull())
    throw OdError(eKeyNotFound);
  return layout;
}

// The sheets (paper-space layouts) in tab order; layouts of equal tab order in dictionary order.
std::vector<OdDbObjectId> sheetsInTabOrder(OdDbDatabase* db)
{
  std::vector<std::pair<int, OdDbObjectId>> sheets;
  OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForRead);
  for (const OdDbDictionary::Entry& e : dict->entries())
  {
    OdDbLayoutPtr l = OdDbLayout::cast(e.id.openObject());
    // The model layout is recognised by its block, not by its name or tab order. Entries that do
    // not open as a layout are skipped.
    if (!l.isNull() && l->getBlockTableRecordId() != db->getModelSpaceId())
      sheets.emplace_back(l->getTabOrder(), e.id);
  }
  // Only the tab orders are compared, and the stable sort leaves ties as they were: A with 2, B
  // with 1 and C with 2 come out as B, A, C.
  std::stable_sort(sheets.begin(), sheets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<OdDbObjectId> ids;
  for (const auto& s : sheets)
    ids.push_back(s.second);
  return ids;
}

// A free name for a new paper-space block.
OdString newPaperBlockName(OdDbSymbolTable* blocks)
{
  // Takes the lowest free number: if *Paper_Space0 and *Paper_Space2 exist, the result is
  // *Paper_Space1.
  for (int n = 0;; ++n)
  {
    const OdString name(QStringLiteral("*Paper_Space%1").arg(n));
    if (!blocks->has(name))
      return name;
  }
}

// Makes the block before the layout, because the layout needs the block's id and the block can get
// the layout's id only once the dictionary has stored it. The limits come from the layout to copy,
// or from the drawing's paper limits when there is none. It neither checks the name nor tells the
// reactors; the callers do both.
OdDbObjectId makeSheet(OdDbDatabase* db, const OdString& name, const OdDbLayout* like, int tabOrder)
{
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
  if (blocks.isNull())
    throw OdError(eNoDatabase);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(newPaperBlockName(blocks.get()));
  const OdDbObjectId blockId = blocks->add(block);
  block->ensureBeginEnd();
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  layout->setLayoutName(name);
  layout->setTabOrder(tabOrder);
  layout->setModelType(false);
  layout->setBlockTableRecordId(blockId);
  if (like)
    layout->setLimits(like->getLimMin(), like->getLimMax());
  else
    layout->setLimits(db->getPLIMMIN(), db->getPLIMMAX());
  const OdDbObjectId layoutId = layoutDictionary(db, OdDb::kForWrite)->setAt(name, layout);
  OdDbBlockTableRecordPtr open = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
  // Closes the link from block back to layout; without it the pair would be joined in one
  // direction only.
  open->setLayoutId(layoutId);
  return layoutId;
}

// Has to run before makeSheet, so that an empty or taken name is refused while the drawing is
// still untouched.
void checkNewName(OdDbDatabase* db, const OdString& name)
{
  if (name.isEmpty())
    throw OdError(eInvalidInput);
  if (!db->findLayoutNamed(name).isNull())
    throw OdError(eDuplicateKey);
}

} // namespace

// A sheet that does not open still uses up its number, so the others keep the place they have in
// the list. A tab order that is already right is not set again.
void OdDbLayoutManager::renumber(const std::vector<OdDbObjectId>& sheets)
{
  int order = 1;
  for (const OdDbObjectId& id : sheets)
  {
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
    if (!layout.isNull() && layout->getTabOrder() != order)
      layout->setTabOrder(order);
    ++order;
  }
}

OdDbObjectId OdDbLayoutManager::createLayout(OdDbDatabase* db, const OdString& name)
{
  if (!db)
    throw OdError(eNoDatabase);
  checkNewName(db, name);
  const std::vector<OdDbObjectId> sheets = sheetsInTabOrder(db);
  // Starting from 0 gives the first sheet tab order 1. Existing gaps stay as they are: orders 1, 2
  // and 5 put the new sheet at 6.
  int last = 0;
  for (const OdDbObjectId& id : sheets)
    if (OdDbLayoutPtr l = OdDbLayout::cast(id.openObject()); !l.isNull())
      last = std::max(last, l->getTabOrder());
  const OdDbObjectId id = makeSheet(db, name, nullptr, last + 1);
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutCreated(name, id); });
  return id;
}

OdDbObjectId OdDbLayoutManager::cloneLayout(OdDbDatabase* db, const OdString& sourceName, const OdString& newName,
                                            int position)
{
  if (!db)
    throw OdError(eNoDatabase);
  OdDbLayoutPtr source = layoutNamed(db, sourceName);
  if (source->getBlockTableRecordId() == db->getModelSpaceId())
    throw OdError(eInvalidInput);
  checkNewName(db, newName);
  // The tab order 0 is a placeholder that renumber replaces below. The source is passed along so
  // that the copy takes over its limits.
  const OdDbObjectId id = makeSheet(db, newName, source.get(), 0);
  OdDbLayoutPtr copy = OdDbLayout::cast(id.openObject());
  // The sheet's entities and viewports, copied one by one into the new block.
  OdDbBlockTableRecordPtr from = OdDbBlockTableRecord::cast(source->getBlockTableRecordId().openObject());
  OdDbBlockTableRecordPtr to = OdDbBlockTableRecord::cast(copy->getBlockTableRecordId().openObject(OdDb::kForWrite));
  if (!from.isNull() && !to.isNull())
  {
    for (OdDbBlockTableRecordIteratorPtr it = from->newIterator(); !it->done(); it->step())
    {
      OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject());
      if (entity.isNull())
        continue;
      OdDbEntityPtr clone = OdDbEntity::cast(entity->clone());
      if (!clone.isNull())
        to->appendOdDbEntity(clone.get());
    }
  }
  std::vector<OdDbObjectId> sheets = sheetsInTabOrder(db);
  // The new sheet is already in the dictionary and so in this list; it is taken out first, so that
  // it appears once and the position counts the other sheets only.
  sheets.erase(std::remove(sheets.begin(), sheets.end(), id), sheets.end());
  // Turns the position, counted from 1, into an index and keeps it inside the list. With three
  // other sheets, position 2 gives index 1, position 0 gives 0, and position 9 gives 3, which is
  // the end.
  const int at = std::clamp(position - 1, 0, int(sheets.size()));
  sheets.insert(sheets.begin() + at, id);
  renumber(sheets);
  // Sent after the renumbering, so reactors already find the copied entities and the final tab
  // orders.
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutCreated(newName, id); });
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutsReordered(); });
  return id;
}

void OdDbLayoutManager::deleteLayout(OdDbDatabase* db, const OdString& name)
{
  if (!db)
    throw OdError(eNoDatabase);
  OdDbLayoutPtr layout = layoutNamed(db, name);
  const OdDbObjectId id = layout->objectId();
  const OdDbObjectId blockId = layout->getBlockTableRecordId();
  if (blockId == db->getModelSpaceId())
    throw OdError(eInvalidInput);
  // The order is taken before anything is removed, because the choice of the heir needs the
  // deleted sheet's place in it.
  std::vector<OdDbObjectId> sheets = sheetsInTabOrder(db);
  if (sheets.size() <= 1)
    throw OdError(eInvalidInput);
  // Copied now because the last notification goes out after the layout is erased. Reactors get the
  // name stored in the layout, not the one the caller typed.
  const OdString layoutName = layout->getLayoutName();
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutToBeRemoved(layoutName, id); });
  // The sheet that takes over: the next in tab order, else the one before.
  const auto here = std::find(sheets.begin(), sheets.end(), id);
  // For sheets A, B, C, deleting B picks C and deleting C picks B. The id stays null if the sheet
  // is not in the list, and then nothing is handed over.
  OdDbObjectId heir;
  if (here != sheets.end())
    heir = (here + 1 != sheets.end()) ? *(here + 1) : (here != sheets.begin() ? *(here - 1) : OdDbObjectId());
  OdDbLayoutPtr heirLayout = OdDbLayout::cast(heir.openObject());
  // The handover comes before the erasing, so that the drawing is not left with an erased current
  // layout. A sheet that is not current can still own the active paper-space block, as when the
  // model layout is current; then only the paper space passes to the heir.
  if (db->currentLayoutId() == id && !heirLayout.isNull())
    db->setCurrentLayout(heir);
  else if (blockId == db->getPaperSpaceId() && !heirLayout.isNull())
    OdDbStandardContents::swapPaperSpace(db, heirLayout->getBlockTableRecordId());
  // The block with its entities, then the layout.
  if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite)); !block.isNull())
  {
    // The ids are gathered first, so that no iterator is walking the block while its entities are
    // erased.
    std::vector<OdDbObjectId> entities;
    for (OdDbBlockTableRecordIteratorPtr it = block->newIterator(); !it->done(); it->step())
      entities.push_back(it->objectId());
    for (const OdDbObjectId& e : entities)
      if (OdDbObjectPtr o = e.openObject(OdDb::kForWrite); !o.isNull())
        o->erase(true);
    block->erase(true);
  }
  layoutDictionary(db, OdDb::kForWrite)->remove(id);
  if (OdDbObjectPtr o = id.openObject(OdDb::kForWrite); !o.isNull())
    o->erase(true);
  // The deleted sheet leaves the list before the renumbering, which closes the gap: 1, 2, 3
  // without the second becomes 1, 2.
  sheets.erase(std::remove(sheets.begin(), sheets.end(), id), sheets.end());
  renumber(sheets);
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutRemoved(layoutName, id); });
}

void OdDbLayoutManager::renameLayout(OdDbDatabase* db, const OdString& oldName, const OdString& newName)
{
  if (!db)
    throw OdError(eNoDatabase);
  OdDbLayoutPtr layout = layoutNamed(db, oldName, OdDb::kForWrite);
  if (layout->getBlockTableRecordId() == db->getModelSpaceId())
    throw OdError(eInvalidInput);
  if (newName.isEmpty())
    throw OdError(eInvalidInput);
  const OdDbObjectId other = db->findLayoutNamed(newName);
  // A change of letter case alone renames the sheet itself.
  if (!other.isNull() && other != layout->objectId())
    throw OdError(eDuplicateKey);
  // Kept for the notification, since the layout's own name is overwritten below.
  const OdString previous = layout->getLayoutName();
  OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForWrite);
  // The dictionary key changes first: if the dictionary refuses the name, the layout still has its
  // old one and the two agree. The key is looked up by id, so it need not be spelled like oldName.
  if (!dict->setName(dict->nameAt(layout->objectId()), newName))
    throw OdError(eInvalidInput);
  layout->setLayoutName(newName);
  const OdDbObjectId id = layout->objectId();
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutRenamed(previous, newName, id); });
}

void OdDbLayoutManager::setTabOrder(OdDbDatabase* db, const OdString& name, int position)
{
  if (!db)
    throw OdError(eNoDatabase);
  OdDbLayoutPtr layout = layoutNamed(db, name);
  if (layout->getBlockTableRecordId() == db->getModelSpaceId())
    throw OdError(eInvalidInput);
  const OdDbObjectId id = layout->objectId();
  std::vector<OdDbObjectId> sheets = sheetsInTabOrder(db);
  // The position is the sheet's place once moved.
  sheets.erase(std::remove(sheets.begin(), sheets.end(), id), sheets.end());
  // Moving A to position 3 in A, B, C, D leaves B, C, D, inserts at index 2 and gives B, C, A, D.
  // Positions outside the range go to the nearest end.
  sheets.insert(sheets.begin() + std::clamp(position - 1, 0, int(sheets.size())), id);
  renumber(sheets);
  // Sent even when the sheet was already at that position.
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutsReordered(); });
}
