// The drawing converter. Arguments: source, target, save type (0 DWG, 1 DXF), version,
// thumbnail flag, DXF precision, an unused password slot, recovering flag (0 or 1).
// A password, when the program has one, comes as the first line on standard input; progress
// and audit messages go to standard output, one a line ("PROGRESS:n", "PRINTINFO:text",
// "PRINTERROR:a:b:c:d"). Exit codes: 0 converted, 42 not convertible, 57 source unreadable,
// 48 target not writable, 5 bad arguments.
//
// DXF drawings of version AC1027 are rewritten as AC1024, the newest version the engine reads;
// nothing else in the file changes. The target is written through a temporary file and renamed.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace
{
void send(const QByteArray& line)
{
  std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Rewrites the version header of an ASCII or binary DXF; false when there is none to rewrite.
bool downgrade(QByteArray& bytes)
{
  static const QByteArray kBinary("AutoCAD Binary DXF");
  if (bytes.startsWith(kBinary))
  {
    const qsizetype var = bytes.indexOf(QByteArray("$ACADVER", 8));
    const qsizetype value = var < 0 ? -1 : bytes.indexOf(QByteArray("AC1027\0", 7), var);
    if (value < 0 || value - var > 16)
      return false;
    bytes.replace(value, 6, "AC1024");
    return true;
  }
  // Group codes may be written with or without their blanks, lines end in LF or CR LF.
  static const QRegularExpression header(
    QStringLiteral("(\\$ACADVER[ \\t]*\\r?\\n[ \\t]*1[ \\t]*\\r?\\n[ \\t]*)AC1027"));
  QString text = QString::fromLatin1(bytes);
  const QRegularExpressionMatch match = header.match(text);
  if (!match.hasMatch())
    return false;
  text.replace(match.capturedStart(), match.capturedLength(), match.captured(1) + QLatin1String("AC1024"));
  bytes = text.toLatin1();
  return true;
}
} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() != 8)
    return 5;
  const QString& source = args[0];
  const QString& target = args[1];
  // Read the password line the program sends (empty when it has none); not needed for DXF.
  char line[1024];
  (void)std::fgets(line, sizeof line, stdin);

  send("PROGRESS:0");
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly))
  {
    send("PRINTERROR:" + source.toUtf8() + ":cannot be read::");
    return 57;
  }
  QByteArray bytes = in.readAll();
  in.close();
  send("PROGRESS:50");
  if (args[2] != QLatin1String("1") || !downgrade(bytes))
  {
    send("PRINTERROR:" + source.toUtf8() + ":not a drawing this converter handles::");
    return 42;
  }
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    return 48;
  send("PRINTINFO:Converted to AC1024");
  send("PROGRESS:100");
  return 0;
}
