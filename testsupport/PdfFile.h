#pragma once
// A PDF file written for tests from its objects, numbered from 1 in the order given (the first
// is the catalog), with the cross-reference table and trailer a reader expects.
#include <QByteArray>
#include <QList>

namespace vxtest {

inline QByteArray PdfOf(const QList<QByteArray>& objects)
{
  QByteArray data = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    offsets << data.size();
    data += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype table = data.size();
  data += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype offset : offsets)
    data += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  data += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
          + QByteArray::number(table) + "\n%%EOF\n";
  return data;
}

} // namespace vxtest
