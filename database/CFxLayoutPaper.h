#pragma once
// CFxLayoutPaper: the program's paper extension of layouts, installed on OdDbLayout from
// start-up to shutdown. It draws no paper, border or margins and answers that it did, so the
// engine leaves the paper of every layout undrawn.
#include "OdDbLayoutPaperPE.h"

class CFxLayoutPaper : public OdDbLayoutPaperPE
{
public:
  bool drawPaper(const OdDbLayout*, OdGiWorldDraw*, const OdGePoint3d*) override { return true; }
  bool drawBorder(const OdDbLayout*, OdGiWorldDraw*, const OdGePoint3d*) override { return true; }
  bool drawMargins(const OdDbLayout*, OdGiWorldDraw*, const OdGePoint3d*) override { return true; }
};
