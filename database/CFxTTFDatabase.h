#pragma once
// CFxTTFDatabase: the program-wide table of installed TrueType styles (one per face of a
// font file or collection), and the lookup of a style by font descriptor. The table exists
// once the program has made it (setInstance); until then there is none.
#include "OdString.h"

#include <QString>
#include <vector>

#include <QStringList>

class OdTtfDescriptor;

class CFxTTFStyle
{
public:
  CFxTTFStyle(const QString& fileName, const QString& typeface, const QString& fullPath, int faceIndex,
              bool bold = false, bool italic = false)
    : m_fileName(fileName), m_typeface(typeface), m_fullPath(fullPath), m_faceIndex(faceIndex), m_bold(bold),
      m_italic(italic) {}
  const QString& fileName() const { return m_fileName; }
  const QString& typeface() const { return m_typeface; }
  const QString& fullPath() const { return m_fullPath; }
  int faceIndex() const { return m_faceIndex; }
  bool isBold() const { return m_bold; }
  bool isItalic() const { return m_italic; }
  // Whether the style comes from the font file at the path (its full path, or its file name
  // when the path names only a file), letter case ignored.
  bool isFromFile(const QString& path) const;

private:
  QString m_fileName;
  QString m_typeface;
  QString m_fullPath;
  int m_faceIndex = 0;
  bool m_bold = false;
  bool m_italic = false;
};

class CFxTTFDatabase
{
public:
  static CFxTTFDatabase* instance();
  // The table the program uses (not owned; null: none).
  static void setInstance(CFxTTFDatabase* table);

  // Adds the style unless one of the same font file (full path) and face
  // is there already; whether it was added.
  bool addStyle(const CFxTTFStyle& style);
  std::size_t size() const { return m_styles.size(); }
  // The style whose typeface the descriptor names (letter case ignored), else, for a
  // descriptor without a typeface, the first style of its font file; null when none.
  // preferFile: with both names given, a style of the named file is preferred; then, among
  // styles of the typeface, one as bold and italic as the descriptor.
  const CFxTTFStyle* findByDescriptor(const OdTtfDescriptor& descriptor, bool preferFile) const;
  // The family names of the installed TrueType fonts: the font system's families (in a GUI
  // process) followed by the typefaces of the table's styles that it does not list, each once.
  QStringList getFamilyNames() const;

private:
  std::vector<CFxTTFStyle> m_styles;
};
