#pragma once
// The file layout shared by the format libraries: one header line "<tag> <number>" followed by
// the drawing as ASCII DXF. A file whose header does not carry the library's tag is not read.
#include "OdDbDatabase.h"

#include <QByteArray>
#include <QString>

namespace FxFormatFile
{
// Reads the drawing of a file with the tag; null when the file is missing, carries another
// tag or holds no readable drawing. number receives the header's number.
OdDbDatabasePtr read(const char16_t* fileName, const QByteArray& tag, int* number);
// Writes the drawing safely (nothing half-written replaces a good file); false on failure.
bool write(OdDbDatabase* database, const char16_t* fileName, const QByteArray& tag, int number);
} // namespace FxFormatFile

#define VX_FORMAT_EXPORT extern "C" __attribute__((visibility("default")))
