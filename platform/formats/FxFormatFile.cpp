/*
 * Stores a drawing as one "<tag> <number>" line followed by DXF, and reads it back under the same
 * tag. Both directions go through memory, and engine errors are caught here, so callers see only a
 * null pointer or false.
 */
#include "FxFormatFile.h"

#include "OdError.h"
#include "OdMemoryStream.h"

#include <QFile>
#include <QSaveFile>

namespace FxFormatFile
{
static QString nameOf(const char16_t* fileName)
{
  return fileName ? QString::fromUtf16(fileName) : QString();
}

OdDbDatabasePtr read(const char16_t* fileName, const QByteArray& tag, int* number)
{
  QFile file(nameOf(fileName));
  if (!file.open(QIODevice::ReadOnly))
    return OdDbDatabasePtr();
  const QByteArray header = file.readLine(256).trimmed();
  const QList<QByteArray> fields = header.split(' ');
  bool ok = false;
  const int value = fields.size() == 2 ? fields[1].toInt(&ok) : 0;
  // Exactly two fields are needed: for tag "TAG", "TAG 12" passes with value 12, while "TAG", "TAG
  // x" and "TAG  12" (two spaces give three fields) are refused.
  if (fields.size() != 2 || fields[0] != tag || !ok)
    return OdDbDatabasePtr();
  const QByteArray body = file.readAll();
  try
  {
    OdDbDatabasePtr database = OdDbDatabase::createObject();
    database->readDxf(body.constData(), std::size_t(body.size()));
    // Set only after the DXF is read, so a failed read leaves the caller's number unchanged.
    if (number)
      *number = value;
    return database;
  }
  catch (const OdError&)
  {
    return OdDbDatabasePtr();
  }
}

bool write(OdDbDatabase* database, const char16_t* fileName, const QByteArray& tag, int number)
{
  if (!database)
    return false;
  try
  {
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    database->writeFile(out, OdDb::kDxf, OdDb::kDHL_CURRENT);
    // The target is replaced only at commit, which also returns false if an earlier write failed.
    QSaveFile file(nameOf(fileName));
    if (!file.open(QIODevice::WriteOnly))
      return false;
    file.write(tag + ' ' + QByteArray::number(number) + '\n');
    file.write(out->data());
    return file.commit();
  }
  catch (const OdError&)
  {
    return false;
  }
}
} // namespace FxFormatFile
