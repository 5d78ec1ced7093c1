#pragma once
// Tells the type of a drawing file from its first 100 bytes, for the recovery of a file whose
// suffix says nothing: "dwg" (the bytes start with "AC" and four digits, the version mark of a
// DWG file), "dxf" (the sentinel of a binary DXF file, or text whose first group, after any
// comments, is "0" followed by "SECTION"), "dwf" (the letters and digits start with "DWF"),
// "flx" (they contain "TMAK"). False, with an empty type, when none fits or the file cannot
// be read.
#include <QString>

bool SniffDocumentFileType(const QString& path, QString& type);
// The same over bytes already read (at most the first 100 are looked at).
QString SniffDocumentBytes(const QByteArray& bytes);
