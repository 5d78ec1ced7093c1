#pragma once
// CFxLayoutPaper: the program's paper extension of layouts, installed on OdDbLayout from
// start-up to shutdown. It adds no paper rules of its own yet.
#include "OdDbLayoutPaperPE.h"

class CFxLayoutPaper : public OdDbLayoutPaperPE
{
};
