#include "LegacyTextFile.h"

#include "CFxBoundedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

namespace LegacyTextFile {

bool ReadLines(const QString& path, QStringList& lines, QStringList& report)
{
  QByteArray bytes;
  QString error;
  if (!CFxBoundedFile::Read(path, CFxBoundedFile::kCustomisationCap, bytes, &error)) {
    report << error;
    return false;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) {
    // Older files were written in an 8-bit code page: every byte stays a character.
    text = QString::fromLatin1(bytes);
    report << QCoreApplication::translate("LegacyMenuImporter", "%1: the file is not UTF-8 text; it is read as 8-bit text")
                  .arg(QDir::toNativeSeparators(path));
  }
  lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  return true;
}

bool DropNonText(QString& text)
{
  const qsizetype before = text.size();
  for (qsizetype i = 0; i < text.size();) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      i += 2;
      continue;
    }
    if ((c < 0x20 && c != u'\t') || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
      text.remove(i, 1);
    else
      ++i;
  }
  return text.size() != before;
}

} // namespace LegacyTextFile

void LegacyImporterBase::Skip(const QString& what)
{
  m_report << QStringLiteral("%1:%2: %3").arg(QDir::toNativeSeparators(m_path)).arg(m_lineNumber).arg(what);
}

bool LegacyImporterBase::Made()
{
  if (m_made < m_maxItems) {
    ++m_made;
    return true;
  }
  if (!m_full)
    Skip(QCoreApplication::translate("LegacyMenuImporter", "more than %1 entries; the rest of the file is skipped").arg(m_maxItems));
  m_full = true;
  return false;
}
