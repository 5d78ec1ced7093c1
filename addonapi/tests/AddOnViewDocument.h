#pragma once
// A document with a drawing, an input point manager and a display device showing model space
// in a view of 400 by 400 pixels (no widget): for add-on operations that draw over the view,
// snap in it or read its input points.
#include "CFxDisplayDeviceImpl.h"
#include "CFxInputPointManagerImpl.h"
#include "DrawingOnlyDocument.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <memory>

class AddOnViewDocument : public DrawingOnlyDocument
{
public:
  CFxInputPointManagerImpl points;
  std::unique_ptr<CFxDisplayDeviceImpl> device;

  CFxInputPointManager* GetInputPointManager() override { return &points; }
  CFxDisplayDeviceImpl* GetFxDisplayDevice() override { return device.get(); }
  const CFxView* GetActiveFxView() override { return device ? device->GetActiveView() : nullptr; }

  // Shows model space, the view fitted to the box from (0,0) to size by size.
  void Show(double size)
  {
    device = std::make_unique<CFxDisplayDeviceImpl>(database.get());
    device->onSize(QPoint(0, 400), QPoint(400, 0));
    device->InitializeLayout(OdDbObjectId());
    OdGeExtents3d box;
    box.addPoint(OdGePoint3d(0, 0, 0));
    box.addPoint(OdGePoint3d(size, size, 0));
    device->GetActiveView()->ZoomToBox(box);
  }
};

// A line of model space from a to b.
inline OdDbObjectId AppendLine(OdDbDatabase* database, const OdGePoint3d& a, const OdGePoint3d& b)
{
  OdDbBlockTableRecordPtr space = database->getModelSpaceId().openObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setDatabaseDefaults(database);
  line->setStartPoint(a);
  line->setEndPoint(b);
  return space->appendOdDbEntity(line.get());
}
