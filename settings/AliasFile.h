#pragma once
// The text of an alias file: "record" children of the document element with the attributes
// "alias" and "command". Read as a stream: no tree is built, so neither the file's nesting nor
// its length costs more than time in proportion; elements nested deeper than
// CFxBoundedFile::kXmlDepth make the text unreadable.
#include <QByteArray>
#include <QMap>
#include <QString>

// Adds the records of the text to map (alias and command upper-cased, a later record of an
// alias replacing an earlier one) and gives in pristine the document written back with an
// indent of 4. False when the text is not well-formed XML: map untouched, pristine the
// declaration alone, error the fault with its line and column in path.
bool ReadAliasText(const QByteArray& text, const QString& path, QMap<QString, QString>& map, QByteArray& pristine,
                   QString* error);
