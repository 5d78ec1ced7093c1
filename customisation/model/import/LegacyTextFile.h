#pragma once
// Reading the older line-oriented customisation files (menu and palette files) as hostile
// input: the size is bounded, the text is decoded as UTF-8 or, when it is not, as 8-bit text,
// and characters a group file cannot hold are dropped.
#include <QString>
#include <QStringList>

namespace LegacyTextFile {
// The lines of the file, without line ends. False, with why in report, when it cannot be read.
bool ReadLines(const QString& path, QStringList& lines, QStringList& report);
// Drops control characters (tab kept), non-characters and halves of surrogate pairs; true
// when it dropped any.
bool DropNonText(QString& text);
} // namespace LegacyTextFile
