#pragma once
// The XML settings file format: root "settings", nested "group" elements and "setting"
// leaves with "name", "type" and "value"; lists as "list_element_N" children, byte arrays
// as Base64, UTF-8 with an indent of 4.
#include <QMap>
#include <QSettings>
#include <QString>
#include <QVariant>

class QIODevice;

using XmlSettingsMap = QMap<QString, QVariant>;

// Fills the map from the file's text, streamed (no tree is built); false when the text is not
// well-formed XML or has no root element (the map then gets nothing), with what is wrong and
// where ("line 3, column 7: ...") in error when given. Groups nested deeper than a settings
// file ever goes are skipped. Text that XML cannot carry was written Base64-encoded and is
// read back as it was.
bool ReadXmlSettingsBytes(const QByteArray& bytes, XmlSettingsMap& map, QString* error = nullptr);
// The same without the performance monitor's timer, for any thread.
bool ParseXmlSettingsBytes(const QByteArray& bytes, XmlSettingsMap& map, QString* error = nullptr);
// The same from an open file, read up to the settings cap (CFxBoundedFile::kSettingsCap).
bool ReadXmlSettingsFile(QIODevice& device, XmlSettingsMap& map, QString* error = nullptr);
// Writes the map to a file opened for writing, keys in ascending order.
bool WriteXmlSettingsFile(QIODevice& device, const XmlSettingsMap& map);

// Registers the two functions with QSettings under the extension "xml" (once) and answers
// the format identifier.
QSettings::Format RegisterXmlSettingsFormat();

// Reads a whole regular file into a map; false (map untouched, error saying why when given)
// when it cannot be opened, is longer than the settings cap or cannot be parsed.
bool ReadXmlSettingsPath(const QString& path, XmlSettingsMap& map, QString* error = nullptr);
// Writes a map to a file through a temporary file that replaces it only when complete.
bool WriteXmlSettingsPath(const QString& path, const XmlSettingsMap& map);
