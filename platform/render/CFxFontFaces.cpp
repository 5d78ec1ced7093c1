/*
 * Asks fontconfig about a font file face by face and returns what it finds; an unreadable file
 * gives an empty list.
 */
#include "CFxFontFaces.h"

#include <QFile>
#include <fontconfig/fontconfig.h>

namespace CFxFontFaces {

std::vector<Face> FacesOf(const QString& path)
{
  std::vector<Face> faces;
  const QByteArray file = QFile::encodeName(path);
  if (file.isEmpty())
    return faces;
  // Starts at one so that the first query runs; each query then writes the file's real number of
  // faces here.
  int count = 1;
  for (int index = 0; index < count && index < kMaxFaces; ++index) {
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.constData()), unsigned(index), nullptr,
                                         &count);
    if (!pattern)
      break;
    Face face;
    FcChar8* text = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &text) == FcResultMatch && text)
      face.family = QString::fromUtf8(reinterpret_cast<const char*>(text));
    if (FcPatternGetString(pattern, FC_STYLE, 0, &text) == FcResultMatch && text)
      face.style = QString::fromUtf8(reinterpret_cast<const char*>(text));
    int value = 0;
    if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &value) == FcResultMatch)
      face.bold = value >= FC_WEIGHT_BOLD;
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &value) == FcResultMatch)
      face.italic = value != FC_SLANT_ROMAN;
    // The family and style strings belong to the pattern, so they are copied before it goes.
    FcPatternDestroy(pattern);
    faces.push_back(face);
  }
  return faces;
}

} // namespace CFxFontFaces
