/*
 * Holds the TrueType styles in the order they were added and searches them from first to last, so
 * the earlier of two equally good matches wins. A lookup returns a pointer into the vector itself,
 * which a later addStyle may invalidate by moving the elements.
 */
#include "CFxTTFDatabase.h"

#include "OdDbHostAppServices.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {
CFxTTFDatabase* g_instance = nullptr;

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

bool CFxTTFStyle::isFromFile(const QString& path) const
{
  if (path.isEmpty())
    return false;
  const QFileInfo info(path);
  // A path equal to its own file name has no directory: "a.ttf" is compared by name alone, while
  // "fonts/a.ttf" is first made absolute against the current directory.
  if (info.fileName() == path)
    return sameText(m_fileName, path);
  return sameText(QFileInfo(m_fullPath).absoluteFilePath(), info.absoluteFilePath());
}

bool CFxTTFDatabase::addStyle(const CFxTTFStyle& style)
{
  for (const CFxTTFStyle& kept : m_styles)
    if (kept.faceIndex() == style.faceIndex() && kept.fullPath() == style.fullPath())
      return false;
  m_styles.push_back(style);
  return true;
}

CFxTTFDatabase* CFxTTFDatabase::instance() { return g_instance; }
void CFxTTFDatabase::setInstance(CFxTTFDatabase* table) { g_instance = table; }

const CFxTTFStyle* CFxTTFDatabase::findByDescriptor(const OdTtfDescriptor& descriptor, bool preferFile) const
{
  const QString typeface = descriptor.typeface().qstr();
  const QString file = QFileInfo(descriptor.fileName().qstr()).fileName();
  if (!typeface.isEmpty()) {
    const CFxTTFStyle* best = nullptr;
    int bestRank = -1;
    for (const CFxTTFStyle& style : m_styles) {
      if (!sameText(style.typeface(), typeface))
        continue;
      const bool ofFile = !preferFile || file.isEmpty() || sameText(style.fileName(), file);
      const bool asStyled = style.isBold() == descriptor.isBold() && style.isItalic() == descriptor.isItalic();
      // The file outweighs the look: for a bold descriptor, a regular style of the named file
      // ranks 2 and a bold one of another file 1. Without preferFile or a file name every style
      // gets the 2, so the look alone decides.
      const int rank = (ofFile ? 2 : 0) + (asStyled ? 1 : 0);
      if (rank > bestRank) {
        best = &style;
        bestRank = rank;
      }
    }
    return best;
  }
  if (file.isEmpty())
    return nullptr;
  for (const CFxTTFStyle& style : m_styles)
    if (sameText(style.fileName(), file))
      return &style;
  return nullptr;
}

QStringList CFxTTFDatabase::getFamilyNames() const
{
  QStringList names;
  // QFontDatabase needs a QGuiApplication; without one the names come from the table alone.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    names = QFontDatabase::families();
  for (const CFxTTFStyle& style : m_styles) {
    if (!style.typeface().isEmpty() && !names.contains(style.typeface(), Qt::CaseInsensitive))
      names << style.typeface();
  }
  return names;
}
