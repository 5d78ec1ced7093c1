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

// Anonymous dimension blocks nested `depth` deep (at least 1): *D1 holds a line (0,0)-(1,0);
// each *Dk above holds `fanout` dimensions drawn by *D(k-1); model space holds `fanout`
// dimensions drawn by the top block. A copy that made each dimension's block anew would make
// fanout^depth blocks.
inline QString NestedDimensionBlocks(int depth, int fanout)
{
  const auto dimensions = [fanout](int drawnBy) {
    QString text;
    for (int i = 0; i < fanout; ++i)
      text += QStringLiteral("0 DIMENSION|8 0|2 *D%1|10 %2|20 0|30 0|11 0|21 0|31 0|70 32|").arg(drawnBy).arg(i);
    return text;
  };
  QString spec = QStringLiteral("0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 *D1|70 1|10 0|20 0|30 0|0 LINE|8 0|10 0|20 0|11 1|21 0|"
                                "0 ENDBLK|8 0|");
  for (int k = 2; k <= depth; ++k)
    spec += QStringLiteral("0 BLOCK|8 0|2 *D%1|70 1|10 0|20 0|30 0|").arg(k) + dimensions(k - 1) +
            QStringLiteral("0 ENDBLK|8 0|");
  return spec + QStringLiteral("0 ENDSEC|0 SECTION|2 ENTITIES|") + dimensions(depth) + QStringLiteral("0 ENDSEC|0 EOF");
}

} // namespace vxtest
