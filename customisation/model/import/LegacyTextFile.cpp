#include "LegacyTextFile.h"

#include "CFxBoundedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

namespace LegacyTextFile {

bool ReadText(const QString& path, QString& text, QStringList& report)
{
  QByteArray bytes;
  QString error;
  if (!CFxBoundedFile::Read(path, CFxBoundedFile::kCustomisationCap, bytes, &error)) {
    report << error;
    return false;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  text = utf8.decode(bytes);
  if (utf8.hasError()) {
    // Older files were written in an 8-bit code page: every byte stays a character.
    text = QString::fromLatin1(bytes);
    report << QCoreApplication::translate("LegacyMenuImporter", "%1: the file is not UTF-8 text; it is read as 8-bit text")
                  .arg(QDir::toNativeSeparators(path));
  }
  return true;
}

bool ReadLines(const QString& path, QStringList& lines, QStringList& report)
{
  QString text;
  if (!ReadText(path, text, report))
    return false;
  lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  return true;
}

namespace {

// The length of the text character at i that a group file can hold (2 for a whole surrogate
// pair), or 0 for one to drop.
qsizetype KeptAt(QStringView text, qsizetype i)
{
  const char16_t c = text[i].unicode();
  if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
    return 2;
  if ((c < 0x20 && c != u'\t') || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
    return 0;
  return 1;
}

}  // namespace

bool DropNonText(QString& text)
{
  // Read without detaching; a text with nothing to drop (nearly every line) is left shared.
  const QStringView view(text);
  qsizetype first = 0;
  for (qsizetype n; first < view.size() && (n = KeptAt(view, first)) > 0;)
    first += n;
  if (first == view.size())
    return false;
  QString kept;
  kept.reserve(view.size());
  kept.append(view.left(first));
  for (qsizetype i = first; i < view.size();) {
    const qsizetype n = KeptAt(view, i);
    kept.append(view.mid(i, n));
    i += n > 0 ? n : 1;
  }
  text = kept;
  return true;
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
