/*
 * Walks the graph of references breadth first, from the given file until one resolves to that
 * file. The answer is also false when the file limit ends the walk.
 */
#include "CFxXrefCycleCheck.h"

#include <QFileInfo>
#include <QSet>

namespace {
// The canonical path makes links and different spellings of one file compare equal; it is empty
// for a file that does not exist.
QString identity(const QString& path)
{
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
} // namespace

bool CFxXrefCycleCheck::refersBackTo(const QString& xrefFile) const
{
  if (xrefFile.isEmpty())
    return false;
  const QString self = identity(xrefFile);
  QSet<QString> seen { self };
  QStringList pending { xrefFile };
  while (!pending.isEmpty() && seen.size() <= kMaxFiles) {
    const QString file = pending.takeFirst();
    for (const QString& name : m_read(file)) {
      const QString resolved = m_resolve(name, file);
      if (resolved.isEmpty())
        continue;
      const QString id = identity(resolved);
      // Tested before the seen set, which holds the starting file from the outset and would hide
      // the match.
      if (id == self)
        return true;
      if (!seen.contains(id)) {
        seen.insert(id);
        pending << resolved;
      }
    }
  }
  return false;
}
