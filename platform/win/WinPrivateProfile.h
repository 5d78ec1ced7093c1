#pragma once
// Private-profile (ini) files as the program's add-ons use them: "[section]" lines, then
// "key=value" lines; sections and keys are matched without regard to case, a value is read
// trimmed and without one pair of surrounding quotes, lines beginning with ";" are comments.
// Files are UTF-8 text. A file larger than kMaxFileSize is not read (reads give the default,
// writes fail); a write replaces the file only when the new text is complete.
#include <QString>

namespace WinPrivateProfile {

constexpr qint64 kMaxFileSize = 1 << 20;

// The value of key in section, or defaultValue when the file, the section or the key is
// absent (or the file cannot be read). found, when given, tells whether the key was there.
QString ReadString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                   bool* found = nullptr);
// The key's value read as an integer: its leading decimal digits (a sign allowed, "0x" for
// hexadecimal); 0 for a value without digits, defaultValue when the key is absent.
int ReadInt(const QString& file, const QString& section, const QString& key, int defaultValue);
// Writes key=value into the section, replacing the key's line, adding the key at the end of
// its section or adding the section at the end of the file; the file is made when missing
// (not its folder). False when the file cannot be read or written, or when the section or key
// is empty or holds a line break, "]" (section) or "=" (key), or the value holds a line break.
bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value);

} // namespace WinPrivateProfile
