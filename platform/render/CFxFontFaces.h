#pragma once
// CFxFontFaces: the faces a font file holds, in the file's order (one for a single font, each
// face of a collection), as the system's font configuration reads them: the family and style
// names, whether bold and italic.
#include <QString>
#include <vector>

namespace CFxFontFaces {

struct Face
{
  QString family;
  QString style;
  bool bold = false;
  bool italic = false;
};

// A collection is read in at most this many faces.
constexpr int kMaxFaces = 256;

// None when the file cannot be read as a font.
std::vector<Face> FacesOf(const QString& path);

} // namespace CFxFontFaces
