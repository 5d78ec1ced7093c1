#pragma once
// CFxTextShapes: the shapes of text for the view: the width of a string and the outline of its
// glyphs, in text units where the capital height is 1, the baseline at y 0 and y pointing up.
// Fonts come from the text style's font (as the host services placed it) when a font family
// of that name is installed, or from the font file it names, else from the program's drawing
// font. A font name may also name one face of a collection file (WithFace), and the family that
// stands in for the characters a font lacks (WithFallback). Outlines are cached; the cache holds at most
// kMaxCachedShapes strings and is emptied when it would grow beyond; widths likewise, at most
// kMaxCachedWidths. In a font whose digits share one advance, strings that differ only in their
// digits ("Item 17", "Item 42") are measured once.
//
// One instance serves every thread: the threads that lay out a view measure texts while the
// GUI thread may paint; every call holds the instance's lock (a width already measured is looked
// up beside the other threads' look-ups), but for a width whose key is the one the same thread
// looked up last, which that thread remembers.
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <vector>

class CFxTextShapes
{
public:
  static const int kMaxCachedShapes = 20000;
  static const int kMaxCachedWidths = 65536;
  // A string is shaped in its first kMaxShownCharacters characters only: a longer one (a text
  // of a damaged or hostile file) would take gigabytes to lay out, and no view could show it.
  static const int kMaxShownCharacters = 65536;
  // The part of a string that is measured, drawn and outlined.
  static QString Shown(const QString& text)
  {
    return text.size() > kMaxShownCharacters ? text.left(kMaxShownCharacters) : text;
  }

  struct Metrics
  {
    double width = 0.0;     // advance of the whole string
    double descent = 0.0;   // depth below the baseline (positive)
  };

  static CFxTextShapes& Instance();

  // The name of face number face (from 0) of the collection file at path: the path itself for
  // face 0 or below.
  static QString WithFace(const QString& path, int face);
  // The name of a style's font whose characters it lacks are set in the family given (the
  // fallback font); the style font's name itself when the family is empty.
  static QString WithFallback(const QString& styleFont, const QString& family);

  Metrics Measure(const QString& text, const QString& styleFont);
  // Loads the font of a style's font name (the drawing font for the empty name) ahead of the
  // first text set in it: loading a font costs milliseconds, during which every thread that
  // measures a text waits.
  void Prepare(const QString& styleFont = QString());
  // The outline of the string (filled), in text units.
  QPainterPath Outline(const QString& text, const QString& styleFont);
  // The font text is set in, and the transformation from its units (y down) to text units.
  QFont FontOf(const QString& styleFont, QTransform* toTextUnits);
  // The family of the face text of the style's font is set in.
  QString FamilyOf(const QString& styleFont);
  int CachedShapes() const;
  // A number for a style's font name, the same for the same name for the life of the process
  // (0 is the empty name), and the name of a number (the empty name for an unknown one). Kept
  // graphics hold the number in place of a string per text.
  std::uint32_t FamilyNumber(const QString& styleFont);
  QString FamilyName(std::uint32_t number) const;
  std::size_t MemoryBytes() const;

private:
  struct Face
  {
    QFont font;
    double capHeight = 1.0;   // in the font's pixel units
    double descent = 0.0;
    // Every digit has the same advance and, kerning being off, a digit's neighbours do not
    // change it: a string's width does not depend on which digits it holds.
    bool tabularDigits = false;
  };
  const Face& FaceOf(const QString& styleFont);

  // Measure looks widths up under a shared hold; everything else holds it alone.
  mutable std::shared_mutex m_lock;

  QHash<QString, Face> m_faces;
  QString m_lastFaceName;           // the name FaceOf was asked for last
  const Face* m_lastFace = nullptr; // and its face (faces are never taken out)
  QHash<QString, QPainterPath> m_shapes;
  // Measured strings by font and text: a drawing repeats its texts (dimension values, labels).
  QHash<QString, Metrics> m_widths;
  std::vector<QString> m_familyNames { QString() };
  QHash<QString, std::uint32_t> m_familyNumbers { { QString(), 0u } };
  QString m_lastFamily;             // the name FamilyNumber was asked for last
  std::uint32_t m_lastFamilyNumber = 0;
  std::size_t m_widthBytes = 0;
  std::size_t m_shapeBytes = 0;
};
