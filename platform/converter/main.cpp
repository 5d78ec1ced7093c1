// The drawing converter. Arguments: source, target, save type (0 DWG, 1 DXF), version,
// thumbnail flag, DXF precision, an unused password slot, recovering flag (0 or 1).
// A password, when the program has one, comes as the first line on standard input; progress
// and audit messages ("PROGRESS:n", "PRINTINFO:text", "PRINTERROR:a:b:c:d") go to the
// inter-process server of the program that started the converter, under the protocol named
// after the converter's file, or to standard output, one a line, when there is no such server. Exit codes: 0 converted, 42 not convertible, 57 source unreadable,
// 48 target not writable, 5 bad arguments.
//
// A DXF drawing newer than the engine writes (AC1027 and later) is read by the engine (or
// recovered, with its audit report) and written whole as a DXF of the version asked for
// (AC1015 to AC1024). DWG drawings and DXF drawings the program reads as they are are not
// converted. The target is written through a temporary file and renamed.
#include "ConverterAuditInfo.h"
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdRxInit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

#include <unistd.h>

namespace
{
void send(const QByteArray& line) { ConverterAuditInfo::send(line); }

int refuse(const QString& source, const QString& why, int code)
{
  send("PRINTERROR:" + source.toUtf8() + ':' + why.toUtf8() + "::");
  return code;
}

int convert(const QStringList& args)
{
  const QString& source = args[0];
  const QString& target = args[1];
  if (args[2] != QLatin1String("1"))
    return refuse(source, QCoreApplication::translate("Converter", "this build cannot convert DWG drawings"), 42);
  bool ok = false;
  const int asked = args[3].toInt(&ok);
  const OdDb::DwgVersion version = OdDb::DwgVersion(asked);
  if (!ok || (version != OdDb::vAC15 && version != OdDb::vAC18 && version != OdDb::vAC21 && version != OdDb::vAC24))
    return refuse(source, QCoreApplication::translate("Converter", "version %1 is not one this build writes").arg(args[3]), 42);
  const int precision = args[5].toInt(&ok);

  QFile in(source);
  if (!in.open(QIODevice::ReadOnly))
    return refuse(source, QCoreApplication::translate("Converter", "cannot be read"), 57);
  const QByteArray bytes = in.readAll();
  in.close();
  send("PROGRESS:10");

  OdDbDatabasePtr db = OdDbDatabase::createObject();
  ConverterAuditInfo audit;
  try
  {
    if (args[7] == QLatin1String("1"))
    {
      OdMemoryStreamPtr stream = OdMemoryStream::createNew(bytes);
      db->recoverFile(stream, &audit);
    }
    else
      db->readDxf(bytes.constData(), std::size_t(bytes.size()));
  }
  catch (const OdError& e)
  {
    const int code = e.code() == eUnknownDxfFileFormat || e.code() == eDwgNotSupported ? 42 : 57;
    return refuse(source, e.description().qstr(), code);
  }
  if (db->originalFileVersion() <= OdDb::vAC24)
    return refuse(source, QCoreApplication::translate("Converter", "not a drawing newer than this build reads"), 42);
  send("PROGRESS:60");

  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  try
  {
    db->writeFile(out, OdDb::kDxf, version, false, ok ? precision : 16);
  }
  catch (const OdError& e)
  {
    return refuse(target, e.description().qstr(), 48);
  }
  QSaveFile file(target);
  const QByteArray data = out->data();
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    return refuse(target, QCoreApplication::translate("Converter", "cannot be written"), 48);
  send("PRINTINFO:Converted to " + QByteArray(odDbAcadVer(version)));
  send("PROGRESS:100");
  return 0;
}
} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() != 8)
    return 5;
  // Read the password line the program sends (empty when it has none); DXF needs none.
  char line[1024];
  (void)std::fgets(line, sizeof line, stdin);
  ConverterChannel::get().connect(qint64(getppid()), QFileInfo(app.applicationFilePath()).completeBaseName());
  send("PROGRESS:0");
  odInitialize(nullptr);
  const int code = convert(args);
  odUninitialize();
  ConverterChannel::get().close();
  return code;
}
