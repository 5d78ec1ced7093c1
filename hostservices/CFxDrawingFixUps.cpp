/*
 * Repairs a freshly loaded drawing in place: its current table style, the view of its active
 * layout and the alignment of its texts. The functions are static and share no state, so each can
 * be called on its own. FixActiveLayout takes the empty-layout step as a function, for which
 * FixEmptyLayout is a ready implementation, and hands the viewport that comes back to ZoomExtents.
 * AlignTexts and the model-space branch open objects for read first and for write only when a
 * change is due.
 */
#include "CFxDrawingFixUps.h"

#include "CFxDatabase.h"
#include "CFxLayoutControl.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdDbTableStyle.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdDbViewportTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdGeTol.h"
#include "OdRxClass.h"

#include <algorithm>
#include <cmath>
#include <vector>

void CFxDrawingFixUps::EnsureTableStyle(OdDbDatabase* database)
{
  if (!database || !database->getCTABLESTYLE().isNull())
    return;
  // Remembers the caller's undo state, so that both exits, normal and by exception, restore it
  // instead of simply switching recording on.
  const bool wasDisabled = database->isUndoRecordingDisabled();
  database->disableUndoRecording(true);
  try
  {
    // The inner block lets go of the dictionary before postTableStyleToDb adds an entry to it, so
    // it is not still held open for read then.
    OdDbObjectId styleId;
    {
      OdDbDictionaryPtr styles =
        OdDbDictionary::cast(database->getTableStyleDictionaryId(true).safeOpenObject(OdDb::kForRead).get());
      styleId = styles->getAt(OdDbTableStyle::standardStr());
    }
    if (styleId.isNull())
    {
      OdDbTableStylePtr style = OdDbTableStyle::createObject();
      style->setName(OdDbTableStyle::standardStr());
      style->setDatabaseDefaults(database);
      styleId = style->postTableStyleToDb(database, OdDbTableStyle::standardStr());
    }
    database->setCTABLESTYLE(styleId);
  }
  catch (...)
  {
    database->disableUndoRecording(wasDisabled);
    throw;
  }
  database->disableUndoRecording(wasDisabled);
}

void CFxDrawingFixUps::FixActiveLayout(OdDbDatabase* database, const EmptyLayoutFixer& fixEmptyLayout)
{
  if (!database)
    return;
  if (database->getActiveLayoutBTRId() == database->getModelSpaceId())
  {
    OdDbViewportTablePtr table = OdDbViewportTable::cast(database->getViewportTableId().safeOpenObject().get());
    OdDbObjectId active;
    int count = 0;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    {
      OdDbSymbolTableRecordPtr record = it->getRecord();
      if (record->getName().qstr().compare(QLatin1String("*ACTIVE"), Qt::CaseInsensitive) == 0)
      {
        ++count;
        active = it->getRecordId();
      }
    }
    // The id kept is that of the last match, so it is usable only when there was a single one;
    // with several records of that name, a split window, the arrangement is left alone.
    if (count != 1)
      return;
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(active.safeOpenObject().get());
    const OdGePoint2d low = record->lowerLeftCorner(), high = record->upperRightCorner();
    // A viewport that already fills the window returns before the write open, so it stays
    // unmodified and keeps its render mode.
    if (low.isEqualTo(OdGePoint2d(0, 0)) && high.isEqualTo(OdGePoint2d(1, 1)))
      return;
    record = OdDbViewportTableRecord::cast(active.safeOpenObject(OdDb::kForWrite).get());
    record->setLowerLeftCorner(OdGePoint2d(0, 0));
    record->setUpperRightCorner(OdGePoint2d(1, 1));
    record->setRenderMode(0);
    return;
  }
  if (!fixEmptyLayout)
    return;
  OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject().get());
  if (layout.isNull())
    return;
  const QString name = layout->getLayoutName().qstr();
  // Released before the fixer runs, so that this function does not hold the layout open while the
  // fixer works on it.
  layout.release();
  const OdDbObjectId viewportId = fixEmptyLayout(name, database);
  if (viewportId.isNull())
    return;
  OdDbViewportPtr viewport = OdDbViewport::cast(viewportId.safeOpenObject(OdDb::kForWrite).get());
  if (!viewport.isNull())
    ZoomExtents(viewport.get(), 1.02);
}

void CFxDrawingFixUps::AlignTexts(OdDbDatabase* database)
{
  if (!database)
    return;
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(database->getBlockTableId().safeOpenObject().get());
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(true, true); !it->done(); it->step())
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
    if (block.isNull() || block->isAnonymous())
      continue;
    // Only texts that are not left-baseline change, so only those are opened for write.
    auto align = [](OdDbText* text) {
      if (text->horizontalMode() == OdDb::kTextLeft && text->verticalMode() == OdDb::kTextBase)
        return;
      text->upgradeOpen();
      text->adjustAlignment(nullptr);
    };
    // Every entity of a large drawing is looked at: its kind is told by the engine's class
    // chain, which costs a few pointer comparisons where a C++ cast across the libraries
    // compares type names.
    const OdRxClass* textClass = OdDbText::desc();
    const OdRxClass* referenceClass = OdDbBlockReference::desc();
    // By place: the list is the block's own, read again at each step.
    const std::vector<OdDbObjectId>& ids = block->entityIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
      // Null for an erased entity.
      OdDbObjectPtr entity = ids[i].openObject();
      const OdRxClass* kind = entity.isNull() ? nullptr : entity->isA();
      if (!kind)
        continue;
      if (kind->isDerivedFrom(textClass))
        align(static_cast<OdDbText*>(entity.get()));
      else if (kind->isDerivedFrom(referenceClass))
      {
        OdDbBlockReference* reference = static_cast<OdDbBlockReference*>(entity.get());
        // Attributes belong to the reference and are not in the block's entity list, so the outer
        // loop would not meet them.
        for (const OdDbObjectId& attributeId : reference->attributeIds())
        {
          OdDbAttributePtr attribute = OdDbAttribute::cast(attributeId.openObject().get());
          if (!attribute.isNull())
            align(attribute.get());
        }
      }
    }
  }
}

void CFxDrawingFixUps::ZoomExtents(OdDbViewport* viewport, double factor)
{
  OdDbDatabase* database = viewport ? viewport->database() : nullptr;
  if (!database)
    return;
  database->updateExt(true);
  const OdGePoint3d low = database->getEXTMIN(), high = database->getEXTMAX();
  // Written as a negated condition so that NaN bounds return here too, besides the inverted bounds
  // of a drawing without extents.
  if (!(high.x >= low.x && high.y >= low.y))
    return;
  const double width = high.x - low.x, height = high.y - low.y;
  const double aspect = viewport->height() > 0.0 ? viewport->width() / viewport->height() : 1.0;
  // The larger of two heights makes both directions fit: extents 200 wide and 50 high in a
  // viewport of aspect 2 need 200 / 2 = 100 rather than 50, and the factor 1.02 makes that 102.
  double viewHeight = std::max(height, aspect > 0.0 ? width / aspect : width) * factor;
  // Extents that shrink to a point give no usable height; the viewport then keeps its own and only
  // the centre moves.
  if (viewHeight <= OdGeContext::gTol.equalPoint())
    viewHeight = viewport->viewHeight();
  viewport->setViewCenter(OdGePoint2d((low.x + high.x) / 2.0, (low.y + high.y) / 2.0));
  viewport->setViewHeight(viewHeight);
}

OdDbObjectId CFxDrawingFixUps::FixEmptyLayout(const QString& layoutName, OdDbDatabase* database)
{
  // A database that is not a CFxDatabase gives a null id, on which FixActiveLayout returns without
  // zooming.
  CFxDatabase* drawing = dynamic_cast<CFxDatabase*>(database);
  if (!drawing)
    return OdDbObjectId();
  return CFxLayoutControl::FixEmptyLayout(CFxString(layoutName), drawing, false, nullptr);
}
