/*
 * Reads and writes single keys of an ini file and keeps no state between calls. Each call loads
 * the whole file as lines through ReadLines, then walks them, with SectionOf and EntryOf telling
 * what a line is. ReadInt parses what ReadString returns. WriteString changes the lines in memory
 * and puts the whole text back in one step.
 */
#include "WinPrivateProfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace WinPrivateProfile {
namespace {

// The file's lines; false when it exists but cannot be read or is too large. A missing file
// has no lines.
bool ReadLines(const QString& path, QStringList& lines)
{
  lines.clear();
  if (path.isEmpty())
    return false;
  const QFileInfo info(path);
  if (!info.exists())
    return true;
  if (!info.isFile() || info.size() > kMaxFileSize)
    return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  // One byte beyond the bound is requested, so a file that grew after the size check is refused
  // rather than cut short.
  QByteArray bytes = file.read(kMaxFileSize + 1);
  if (bytes.size() > kMaxFileSize)
    return false;
  // WriteString works from these lines, so a byte order mark dropped here is not written back, and
  // CRLF endings become LF.
  if (bytes.startsWith("\xEF\xBB\xBF"))
    bytes.remove(0, 3);
  lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  }
  // Text ending in a line break splits into a last empty piece. Without this removal, WriteString,
  // which adds the final break itself, would grow the file by a blank line at each write.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return true;
}

// The section's name when the line heads one.
bool SectionOf(const QString& line, QString& name)
{
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(QLatin1Char('[')))
    return false;
  const int end = trimmed.indexOf(QLatin1Char(']'));
  if (end < 0)
    return false;
  // Whatever follows the bracket is ignored: "[ Paths ] x" names the section "Paths".
  name = trimmed.mid(1, end - 1).trimmed();
  return true;
}

// The key and value of a "key=value" line.
bool EntryOf(const QString& line, QString& key, QString& value)
{
  const QString trimmed = line.trimmed();
  if (trimmed.startsWith(QLatin1Char(';')))
    return false;
  const int equals = trimmed.indexOf(QLatin1Char('='));
  // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c"; a line starting with
  // "=" is no entry.
  if (equals <= 0)
    return false;
  key = trimmed.left(equals).trimmed();
  value = trimmed.mid(equals + 1).trimmed();
  // Two characters are needed, or a lone quote would count as both ends. Trimming came first, so
  // spaces inside the quotes survive.
  if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
      && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return !key.isEmpty();
}

bool Same(const QString& a, const QString& b)
{
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QString& text)
{
  return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

QString ReadString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                   bool* found)
{
  if (found)
    *found = false;
  QStringList lines;
  if (!ReadLines(file, lines))
    return defaultValue;
  const QString wantedSection = section.trimmed();
  const QString wantedKey = key.trimmed();
  bool inSection = false;
  for (const QString& line : lines) {
    QString name;
    if (SectionOf(line, name)) {
      // A later section of the same name is searched too, and the first matching key in the file
      // wins.
      inSection = Same(name, wantedSection);
      continue;
    }
    QString entryKey, value;
    if (inSection && EntryOf(line, entryKey, value) && Same(entryKey, wantedKey)) {
      if (found)
        *found = true;
      return value;
    }
  }
  return defaultValue;
}

int ReadInt(const QString& file, const QString& section, const QString& key, int defaultValue)
{
  bool found = false;
  const QString text = ReadString(file, section, key, QString(), &found);
  // The flag, not the text, tells an absent key from an empty value; the latter goes on and gives
  // 0.
  if (!found)
    return defaultValue;
  int i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
    negative = text[i++] == QLatin1Char('-');
  int base = 10;
  if (i + 1 < text.size() && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
    base = 16;
    i += 2;
  }
  // Wraps as a 32-bit value does, however many digits follow.
  quint32 value = 0;
  for (; i < text.size(); ++i) {
    // isDigit also accepts the digits of other scripts, hence the ASCII bound. Letters count only
    // in base 16; anything else ends the number.
    const int digit = text[i].isDigit() && text[i].unicode() < 128 ? text[i].unicode() - '0'
                      : base == 16 && text[i].toLower() >= QLatin1Char('a') && text[i].toLower() <= QLatin1Char('f')
                          ? text[i].toLower().unicode() - 'a' + 10
                          : -1;
    if (digit < 0)
      break;
    // Unsigned arithmetic makes the wrap well defined: 4294967297 gives 1.
    value = value * quint32(base) + quint32(digit);
  }
  return negative ? int(0u - value) : int(value);
}

bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value)
{
  const QString wantedSection = section.trimmed();
  const QString wantedKey = key.trimmed();
  // These texts would not read back as the same entry: a key starting with ";" becomes a comment,
  // and one containing "=" is split too early.
  if (wantedSection.isEmpty() || wantedKey.isEmpty() || HasLineBreak(section) || HasLineBreak(key)
      || HasLineBreak(value) || wantedSection.contains(QLatin1Char(']')) || wantedKey.contains(QLatin1Char('='))
      || wantedKey.startsWith(QLatin1Char(';')) || wantedKey.startsWith(QLatin1Char('[')))
    return false;
  QStringList lines;
  if (!ReadLines(file, lines))
    return false;
  const QString entry = wantedKey + QLatin1Char('=') + value;
  int sectionAt = -1;
  // Follows the last non-blank line of the section, so that a new key lands above the blank lines
  // before the next heading.
  int lastInSection = -1;
  int keyAt = -1;
  for (int i = 0; i < lines.size(); ++i) {
    QString name;
    if (SectionOf(lines[i], name)) {
      // Only the first section of that name is considered. A key added there comes before any
      // duplicate further down, so ReadString finds it first.
      if (sectionAt >= 0)
        break;
      if (Same(name, wantedSection))
        sectionAt = lastInSection = i;
      continue;
    }
    if (sectionAt < 0)
      continue;
    QString entryKey, entryValue;
    if (EntryOf(lines[i], entryKey, entryValue) && Same(entryKey, wantedKey)) {
      keyAt = i;
      break;
    }
    if (!lines[i].trimmed().isEmpty())
      lastInSection = i;
  }
  if (keyAt >= 0) {
    lines[keyAt] = entry;
  } else if (sectionAt >= 0) {
    lines.insert(lastInSection + 1, entry);
  } else {
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
      lines << QString();
    lines << QLatin1Char('[') + wantedSection + QLatin1Char(']') << entry;
  }
  QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
  bytes.append('\n');
  // Checked before the file is opened for writing, since ReadLines would refuse the result
  // afterwards.
  if (bytes.size() > kMaxFileSize)
    return false;
  // QSaveFile writes to a temporary file and replaces the target at commit, so an early return
  // leaves the old text in place.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
    return false;
  return out.commit();
}

} // namespace WinPrivateProfile
