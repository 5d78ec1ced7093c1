/*
 * Pulls in the entity class headers and offers one list macro, so that code needing the whole set
 * can generate its lines from a single place.
 */
#pragma once
// The entity classes of the database, for the module's registration (parents first).
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbAttributeDefinition.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbCurve.h"
#include "OdDbDimension.h"
#include "OdDbEllipse.h"
#include "OdDbFace.h"
#include "OdDbHatch.h"
#include "OdDbLeader.h"
#include "OdDbLine.h"
#include "OdDbMInsertBlock.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbMLeader.h"
#include "OdDbMline.h"
#include "OdDbMText.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRasterImage.h"
#include "OdDbRasterImageDef.h"
#include "OdDbRay.h"
#include "OdDbSolid.h"
#include "OdDbSpline.h"
#include "OdDbText.h"
#include "OdDbTrace.h"
#include "OdDbViewport.h"
#include "OdDbWipeout.h"
#include "OdDbXline.h"

// X is a macro of the caller's, applied once to each class name with no separator between the
// results, so X must supply its own semicolon or comma. Keep a base ahead of its derived classes
// when adding one: OdDbCurve stands before OdDbEllipse, for example. Every row but the last needs
// its trailing backslash.
#define ODDB_ENTITY_CLASSES(X)                                                                    \
  X(OdDbCurve) X(OdDbLine) X(OdDbXline) X(OdDbRay) X(OdDbCircle) X(OdDbArc) X(OdDbEllipse)        \
  X(OdDbPoint) X(OdDbPolyline) X(OdDb2dVertex) X(OdDb3dPolylineVertex) X(OdDb2dPolyline)         \
  X(OdDb3dPolyline) X(OdDbPolyFaceMeshVertex) X(OdDbFaceRecord) X(OdDbPolygonMeshVertex) \
  X(OdDbPolyFaceMesh) X(OdDbPolygonMesh) X(OdDbSpline) X(OdDbText) X(OdDbAttributeDefinition) X(OdDbAttribute)        \
  X(OdDbBlockReference) X(OdDbMInsertBlock) X(OdDbViewport) X(OdDbRasterImage) X(OdDbRasterImageDef)  \
  X(OdDbMText) X(OdDbDimension) X(OdDbHatch) X(OdDbLeader) X(OdDbMLeader) X(OdDbMline) X(OdDbFace) X(OdDbSolid)     \
  X(OdDbTrace) X(OdDbWipeout)
