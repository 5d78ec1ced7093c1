/*
 * Asks for a centre and a size, adds the circle to the drawing and then stores the radius as
 * CIRCLERAD. The input is checked before the circle is created.
 */
#include "CircleCommand.h"

#include <QCoreApplication>
#include <cmath>

#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbUserIO.h"
#include "OdEdException.h"
#include "OdResBuf.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CircleCommand", text);
}
} // namespace

void CircleCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdDbUserIO* io = dbUserIO(context);
  const OdGePoint3d center = io->getPoint(OdString(tr("Specify center point:")), OdEdUserIO::kInpThrowEmpty);
  // The answered center is the last point: the radius is dragged from it.
  const int positive = OdEdUserIO::kInpThrowEmpty | OdEdUserIO::kInpNonZero | OdEdUserIO::kInpNonNeg
                       | OdDbUserIO::kGdsFromLastPoint;
  double radius = 0;
  try {
    radius = io->getDist(OdString(tr("Specify radius or [Diameter]:")), positive, 0.0, OdString(u"Diameter"));
  } catch (const OdEdKeyword&) {
    // The keyword arrives as an exception from the radius prompt. A diameter of 10 gives a radius
    // of 5.
    radius = io->getDist(OdString(tr("Specify diameter:")), positive) / 2.0;
  }
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(radius > 0) || !std::isfinite(radius)) {
    fail(tr("The radius must be a positive number."));
  }
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(center);
  circle->setRadius(radius);
  appendEntity(db, circle);
  try {
    // Set last: if it fails, the circle is already in the drawing and stays.
    db->setSysVar(OdString(u"CIRCLERAD"), OdResBuf::newRb(OdResBuf::kRtDouble, radius).get());
  } catch (const OdError&) {
    // A drawing without the variable.
  }
}
