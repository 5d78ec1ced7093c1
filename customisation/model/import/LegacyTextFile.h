#pragma once
// Reading the older line-oriented customisation files (menu and palette files) as hostile
// input: the size is bounded, the text is decoded as UTF-8 or, when it is not, as 8-bit text,
// and characters a group file cannot hold are dropped.
#include <QString>
#include <QStringList>

namespace LegacyTextFile {
// The text of the file. False, with why in report, when it cannot be read.
bool ReadText(const QString& path, QString& text, QStringList& report);
// The lines of the file, without line ends. False, with why in report, when it cannot be read.
bool ReadLines(const QString& path, QStringList& lines, QStringList& report);
// Drops control characters (tab kept), non-characters and halves of surrogate pairs; true
// when it dropped any.
bool DropNonText(QString& text);
} // namespace LegacyTextFile

// What an importer of such files shares: the file's name, the line it stands on, the bound on
// the entries it makes and the report of what it skipped.
class LegacyImporterBase
{
public:
  const QStringList& GetReport() const { return m_report; }

protected:
  explicit LegacyImporterBase(int maxItems) : m_maxItems(maxItems) {}
  // Notes "path:line: what" in the report.
  void Skip(const QString& what);
  // Counts one entry made; false (reported once) past the bound.
  bool Made();

  QString m_path;
  int m_lineNumber = 0;
  int m_made = 0;
  bool m_full = false;
  QStringList m_report;

private:
  int m_maxItems;
};
