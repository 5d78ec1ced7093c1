#pragma once
// Text forms of drawing values that the engine gives its clients.
#include "OdCmEntityColor.h"
#include "OdString.h"

class OdDbUnitsFormatter
{
public:
  // A colour as the current-colour variable holds it by name: "BYLAYER", "BYBLOCK", an index
  // 1-255 as its number, a true colour as "RGB:r,g,b", a colour of a book as "book$name".
  static OdString formatColor(const OdCmColor& color);
};
