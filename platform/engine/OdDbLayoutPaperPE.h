#pragma once
// OdDbLayoutPaperPE: the protocol extension of layouts that draws their paper: the sheet, its
// border and its margins. Declared by the engine; the program installs its own object on
// OdDbLayout. Each operation answers true when it has drawn that part (the engine then draws
// nothing of it itself).
#include "OdRxObject.h"

class OdDbLayout;
class OdGePoint3d;
class OdGiWorldDraw;

class OdDbLayoutPaperPE : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbLayoutPaperPE);

  // points: the layout's paper corners, as the engine gives them.
  virtual bool drawPaper(const OdDbLayout* layout, OdGiWorldDraw* worldDraw, const OdGePoint3d* points) = 0;
  virtual bool drawBorder(const OdDbLayout* layout, OdGiWorldDraw* worldDraw, const OdGePoint3d* points) = 0;
  virtual bool drawMargins(const OdDbLayout* layout, OdGiWorldDraw* worldDraw, const OdGePoint3d* points) = 0;
};

typedef OdSmartPtr<OdDbLayoutPaperPE> OdDbLayoutPaperPEPtr;
