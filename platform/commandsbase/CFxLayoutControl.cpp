/*
 * Finds layouts by name in a drawing, to make one current or to give an empty sheet its viewports.
 * FixEmptyLayout first passes a chain of checks that leave the drawing as it is, then settles the
 * sheet's size and appends the viewports to the layout's block. Print configuration support is a
 * process-wide setting kept apart from any drawing.
 */
#include "CFxLayoutControl.h"

#include "CFxCurrentProfile.h"
#include "CFxPreferencesDisplay.h"

#include "CFxDatabase.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbViewport.h"

bool CFxLayoutControl::DoActivate(OdEdUserIO*, CFxDatabase* database, const CFxString& layoutName, bool)
{
  if (!database)
    return false;
  const OdDbObjectId layoutId = database->findLayoutNamed(OdString(layoutName.toQString()));
  if (layoutId.isNull())
    return false;
  database->setCurrentLayout(layoutId);
  return true;
}

OdDbObjectId CFxLayoutControl::FixEmptyLayout(const CFxString& layoutName, CFxDatabase* database, bool,
                                              CFxString* report)
{
  if (!database)
    return OdDbObjectId();
  const OdDbObjectId layoutId = database->findLayoutNamed(OdString(layoutName.toQString()));
  if (layoutId.isNull())
    return OdDbObjectId();
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForWrite).get());
  // Model space has a layout too, so a name that is found is not enough to know it for a sheet.
  if (layout.isNull() || layout->getBlockTableRecordId().isNull() ||
      layout->getBlockTableRecordId() == database->getModelSpaceId())
    return OdDbObjectId();
  OdDbBlockTableRecordPtr block =
    OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite).get());
  if (block.isNull())
    return OdDbObjectId();
  // One viewport of any kind ends the work, which makes a second call on the same layout harmless:
  // it finds the viewports of the first.
  for (OdDbBlockTableRecordIteratorPtr it = block->newIterator(); !it->done(); it->step())
    if (it->entity()->isKindOf(OdDbViewport::desc()))
      return OdDbObjectId();

  // The sheet: the layout's limits, else the drawing's paper limits.
  OdGePoint2d low = layout->getLimMin(), high = layout->getLimMax();
  // The negated test also turns down limits that are not numbers, which a plain "less or equal"
  // would let through.
  if (!(high.x > low.x && high.y > low.y))
  {
    low = database->getPLIMMIN();
    high = database->getPLIMMAX();
  }
  if (!(high.x > low.x && high.y > low.y))
  {
    // Last resort, so the size is never zero: 12 by 9 puts the centre at (6, 4.5), and the inner
    // viewport becomes 10.8 by 8.1 with margins of 0.6 and 0.45.
    low = OdGePoint2d(0, 0);
    high = OdGePoint2d(12, 9);
  }
  const double width = high.x - low.x, height = high.y - low.y;
  const OdGePoint3d centre((low.x + high.x) / 2, (low.y + high.y) / 2, 0);

  OdDbViewportPtr sheet = OdDbViewport::createObject();
  sheet->setDatabaseDefaults(database);
  sheet->setCenterPoint(centre);
  sheet->setWidth(width);
  sheet->setHeight(height);
  sheet->setNumber(1);
  sheet->setStatus(1);
  // View centre and view height equal the viewport's own, so the sheet is shown at its true size
  // and position.
  sheet->setViewCenter(OdGePoint2d(centre.x, centre.y));
  sheet->setViewHeight(height);
  const OdDbObjectId sheetId = block->appendOdDbEntity(sheet);
  layout->setActiveViewportId(sheetId);
  // The viewport onto the drawing only when the display options give new sheets one.
  CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
  // Without display options the second viewport is made, as if the option were on.
  if (display && !display->GetLayoutCreateViewport())
    return OdDbObjectId();

  OdDbViewportPtr view = OdDbViewport::createObject();
  view->setDatabaseDefaults(database);
  view->setCenterPoint(centre);
  view->setWidth(width * 0.9);
  view->setHeight(height * 0.9);
  view->setNumber(2);
  view->setStatus(2);
  // The same value as the viewport's height, which gives a scale of one to one.
  view->setViewHeight(height * 0.9);
  const OdDbObjectId viewId = block->appendOdDbEntity(view);
  if (report)
    *report = CFxString(report->toQString() +
                        QStringLiteral("Layout %1: viewports added\n").arg(layoutName.toQString()));
  return viewId;
}

namespace {
bool g_printConfigurations = false;
void* (*g_layoutSettings)(void*) = nullptr;
} // namespace

void CFxLayoutControl::SetFeaturePrintConfigurations(bool enabled, void* (*layoutSettings)(void* layout))
{
  g_printConfigurations = enabled;
  g_layoutSettings = layoutSettings;
}

bool CFxLayoutControl::IsFeaturePrintConfigurations()
{
  return g_printConfigurations;
}
