#pragma once
// OdGiTextStyle: how the engine draws a run of text: its font (a TrueType descriptor, or the
// font file a style names), height, width factor and obliquing angle. OdTrueTypeFont: an
// installed TrueType face the engine sets text in; whether it holds a character is asked of
// the font system (a GUI process).
#include "OdDbHostAppServices.h"
#include "OdString.h"

#include <QRawFont>
#include <QString>
#include <mutex>

class OdGiTextStyle
{
public:
  const OdTtfDescriptor& ttfDescriptor() const { return m_descriptor; }
  void setTtfDescriptor(const OdTtfDescriptor& descriptor) { m_descriptor = descriptor; }
  // The font file the style names ("romans.shx", "arial.ttf"), as its text style gives it.
  const OdString& fileName() const { return m_fileName; }
  void setFileName(const OdString& name) { m_fileName = name; }
  double textSize() const { return m_size; }
  void setTextSize(double size) { m_size = size; }
  double xScale() const { return m_xScale; }
  void setXScale(double scale) { m_xScale = scale; }
  // Radians from the vertical, clockwise.
  double obliquingAngle() const { return m_oblique; }
  void setObliquingAngle(double angle) { m_oblique = angle; }

private:
  OdTtfDescriptor m_descriptor;
  OdString m_fileName;
  double m_size = 1.0;
  double m_xScale = 1.0;
  double m_oblique = 0.0;
};

class OdTrueTypeFont
{
public:
  explicit OdTrueTypeFont(const OdTtfDescriptor& descriptor) : m_descriptor(descriptor) {}
  OdTrueTypeFont(const OdTrueTypeFont&) = delete;
  OdTrueTypeFont& operator=(const OdTrueTypeFont&) = delete;
  virtual ~OdTrueTypeFont() = default;
  const OdTtfDescriptor& descriptor() const { return m_descriptor; }
  QString family() const { return m_descriptor.typeface().qstr(); }
  // Whether the face has a glyph for the character (a UCS-4 code point).
  virtual bool hasCharacter(char32_t character) const;

private:
  OdTtfDescriptor m_descriptor;
  // The face as the font system has it, found at the first question (invalid when the system
  // has no face of the family).
  mutable std::once_flag m_found;
  mutable QRawFont m_face;
};
