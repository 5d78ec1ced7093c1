#pragma once
// Points between the drawing's current user coordinate system and the world.
//
// What a user types, and what a program hands a prompt with the UCS option, is in the user's
// coordinate system (CFxUnitsFormatter::StringToPoint reads it so). A point that a program
// hands a prompt in world coordinates (a click of the view) is written as the text of "x,y,z"
// after kWorldPointMarker, a character nobody types, and read as it stands.
//
// LASTPOINT holds the last point in the user's coordinate system; prompts work in the world's.
#include <QChar>

#include "OdGePoint3d.h"

class OdDbDatabase;

namespace CFxUserCoordinates {

constexpr QChar kWorldPointMarker = QChar(0x1e);

// A point of the drawing's current user coordinate system in the world, and back; unchanged
// without a drawing or when its axes make no system.
OdGePoint3d UcsToWorld(const OdDbDatabase* db, const OdGePoint3d& ucs);
OdGePoint3d WorldToUcs(const OdDbDatabase* db, const OdGePoint3d& world);

} // namespace CFxUserCoordinates
