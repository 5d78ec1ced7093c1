/*
 * Builds a metric drawing in memory whose content depends on nothing but the entity count, so runs
 * with the same count measure the same work. The running index fixes both the place and the kind
 * of an entity. As 1000 is a multiple of 5, a grid column holds one kind throughout.
 */
#pragma once
// The benchmark drawing that the benchmarks share: model space with the given number of
// entities on a grid of 1000 columns, lines, circles, arcs, closed polylines with a bulge and
// text in turn.
#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbText.h"

#include <QString>

inline OdDbDatabasePtr makeBenchmarkDrawing(int entities)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  ms->reserveEntities(entities);
  for (int i = 0; i < entities; ++i)
  {
    // The integer division gives the row: i = 2503 lands at x 503, y 2, and 2503 % 5 = 3 makes it
    // a polyline.
    const double x = i % 1000, y = i / 1000;
    switch (i % 5)
    {
    case 0:
    {
      OdDbLinePtr e = OdDbLine::createObject();
      e->setStartPoint(OdGePoint3d(x, y, 0));
      e->setEndPoint(OdGePoint3d(x + 0.7, y + 0.3, 0));
      ms->appendOdDbEntity(e);
      break;
    }
    case 1:
    {
      OdDbCirclePtr e = OdDbCircle::createObject();
      e->setCenter(OdGePoint3d(x, y, 0));
      // Seven sizes from 0.25 to 0.31; i = 11 gives 0.25 + 4 * 0.01 = 0.29.
      e->setRadius(0.25 + (i % 7) * 0.01);
      ms->appendOdDbEntity(e);
      break;
    }
    case 2:
    {
      OdDbArcPtr e = OdDbArc::createObject();
      e->setCenter(OdGePoint3d(x, y, 0));
      e->setRadius(0.4);
      // Only an index ending in 2 or 7 gets here, so the angles are 0.2 to 2.2 or 0.7 to 2.7
      // radians.
      e->setStartAngle(0.1 * (i % 10));
      e->setEndAngle(2.0 + 0.1 * (i % 10));
      ms->appendOdDbEntity(e);
      break;
    }
    case 3:
    {
      OdDbPolylinePtr e = OdDbPolyline::createObject();
      e->addVertexAt(0, OdGePoint2d(x, y));
      // The bulge applies to the segment that starts at this vertex, so the right side is curved
      // and the others are straight.
      e->addVertexAt(1, OdGePoint2d(x + 0.5, y), 0.3);
      e->addVertexAt(2, OdGePoint2d(x + 0.5, y + 0.5));
      e->addVertexAt(3, OdGePoint2d(x, y + 0.5));
      e->setClosed(true);
      ms->appendOdDbEntity(e);
      break;
    }
    default:
    {
      OdDbTextPtr e = OdDbText::createObject();
      e->setPosition(OdGePoint3d(x, y, 0));
      e->setHeight(0.2);
      e->setTextString(OdString(QStringLiteral("Item %1").arg(i)));
      ms->appendOdDbEntity(e);
      break;
    }
    }
  }
  return db;
}
