#pragma once
// CFxGeomUtilsImpl: the render library's geometric helpers (its interface table only).
#include "CFxGeomUtils.h"

class CFxGeomUtilsImpl : public CFxGeomUtils
{
};
