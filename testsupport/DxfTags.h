#pragma once
// A drawing written in a short notation for tests: "code value" pairs separated by "|", as
// "0 SECTION|2 ENTITIES|0 LINE|8 0|10 0|20 0|11 1|21 1|0 ENDSEC|0 EOF", read by the engine.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "OdDbDatabase.h"

namespace vxtest {

inline QByteArray DxfTags(const QString& spec)
{
  QByteArray out;
  for (const QString& t : spec.split(QLatin1Char('|'))) {
    const int sp = int(t.indexOf(QLatin1Char(' ')));
    out += t.left(sp).toUtf8() + '\n' + t.mid(sp + 1).toUtf8() + '\n';
  }
  return out;
}

inline OdDbDatabasePtr ReadDxf(const QString& spec)
{
  const QByteArray bytes = DxfTags(spec);
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readDxf(bytes.constData(), std::size_t(bytes.size()));
  return db;
}

} // namespace vxtest
