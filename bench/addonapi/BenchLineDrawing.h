// A drawing of the add-on interface's fixture holding one line from (1,2) to (4,6), with the
// line's id and its entity name, for the benchmarks that read or test an entity.
#pragma once

#include "AddOnInterfaceFixture.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

struct BenchLineDrawing : AddOnDrawing
{
  BenchLineDrawing()
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 0));
    line->setEndPoint(OdGePoint3d(4, 6, 0));
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject(OdDb::kForWrite));
    id = space->appendOdDbEntity(line.get());
    line->setDatabaseDefaults(document.database.get());
    line.release();
    space.release();
    CFxAPI::GetADSName(id, name);
  }
  OdDbObjectId id;
  kvt_name name = {0, 0};
};
