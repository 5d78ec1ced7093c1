#pragma once
// Enumerations of the drawing database.
#include "OdTypes.h"

namespace OdDb
{
enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };

// File format versions; the numbering is the one drawings and callers use.
enum DwgVersion {
  kDHL_MC0_0 = 0,
  vAC12 = 16,     // R12
  vAC13 = 19,     // R13
  vAC14 = 21,     // R14
  vAC15 = 23,     // R2000
  vAC18 = 25,     // R2004
  vAC21 = 27,     // R2007
  vAC24 = 29,     // R2010
  vAC27 = 31,     // R2013
  kDHL_CURRENT = vAC24,
  kDHL_Unknown = 32766
};
enum MaintReleaseVer { kMRelease0 = 0 };

enum SaveType { kDwg = 0, kDxf = 1, kDxb = 2 };

enum MeasurementValue { kEnglish = 0, kMetric = 1 };

enum LineWeight {
  kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18,
  kLnWt020 = 20, kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50,
  kLnWt053 = 53, kLnWt060 = 60, kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100,
  kLnWt106 = 106, kLnWt120 = 120, kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200,
  kLnWt211 = 211, kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3
};

enum ProxyImage { kProxyNotShow = 0, kProxyShow = 1, kProxyBoundingBox = 2 };

enum Visibility { kVisible = 0, kInvisible = 1 };

enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };

enum DuplicateRecordCloning { kDrcNotApplicable = 0, kDrcIgnore = 1, kDrcReplace = 2 };
}  // namespace OdDb

// The LineWeight a stored number names, or `fallback` when it names none (files and profiles
// carry any 16-bit number where a line weight belongs).
OdDb::LineWeight odDbLineWeight(int value, OdDb::LineWeight fallback);

// The DXF release of a DwgVersion (12, 2000, 2004, 2007, 2010, 2013); 0 when none.
int odDbDxfRelease(OdDb::DwgVersion version);
// The $ACADVER text of a version ("AC1015"); empty when none.
const char* odDbAcadVer(OdDb::DwgVersion version);
// The version of an $ACADVER text; kDHL_Unknown when unknown.
OdDb::DwgVersion odDbVersionFromAcadVer(const char* acadver);
