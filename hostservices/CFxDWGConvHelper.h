#pragma once
// CFxDWGConvHelper: hands drawings of version AC1027, which the engine cannot read, to the
// drawing converter program and opens the copy it writes. One object serves one file.
//
// The converter talks to the program over its standard channels: the program sends the
// password (one line, empty when there is none) on its input, the converter sends progress and
// audit messages on its output, one a line. The messages are read by the waiting thread itself,
// in order, so no other thread touches the object.
#include "OdStreamBuf.h"
#include "OdString.h"

#include <QString>
#include <QStringList>
#include <functional>

class OdPwdCache;
class QProcess;

class CFxDWGConvHelper
{
public:
  // Receives the converter's audit messages after a recovery conversion.
  struct AuditSink
  {
    std::function<void(const QString&)> printInfo;
    std::function<void(const QString&, const QString&, const QString&, const QString&)> printError;
  };

  // Converter exit codes that ask for a password.
  enum : int { kNeedsPassword = 1000, kNeedsPasswordAgain = 1001 };

  CFxDWGConvHelper();
  ~CFxDWGConvHelper();
  CFxDWGConvHelper(const CFxDWGConvHelper&) = delete;
  CFxDWGConvHelper& operator=(const CFxDWGConvHelper&) = delete;

  // Whether the stream holds a DWG or DWT of version AC1027. The stream's position is kept.
  static bool IsDwg2013Format(OdStreamBufPtr stream);
  // Whether the stream holds an ASCII or binary DXF of version AC1027 (line ends LF or CR LF,
  // group codes with or without blanks). The stream's position is kept.
  static bool IsDxf2013Format(OdStreamBufPtr stream);

  // Converts the drawing into a new file of the temporary folder and returns a stream on it;
  // raises OdError with the converter's result code on failure. The password, when given, is
  // the first one the converter receives; only when it is refused is the user asked.
  OdStreamBufPtr ConvertToReadableFile(OdStreamBufPtr stream, OdString password);
  // The same during a recovery; afterwards the collected messages go to the sink.
  OdStreamBufPtr Convert(OdStreamBufPtr stream, const AuditSink* sink, OdString password);
  // Runs the converter until it ends without asking for a password; returns its result code.
  int RunConverter(const OdString& source, const OdString& target, int saveType, int version,
                   bool thumbnail, int dxfPrecision);

  // One message from the converter; the reply is always empty.
  QString HandleMessage(const QString& message);
  void FlushMessages();
  // The converter program's base name.
  static QString ProtocolName();

  // The converter program's path; by default the host services' file search finds it.
  void SetConverterPath(const QString& path) { m_converterPath = path; }
  // The folder of the converted copies; by default the current profile's temporary folder.
  void SetTempFolder(const QString& folder) { m_tempFolder = folder; }
  // Asks for a password (file name, asked before); by default the host services' query.
  void SetPasswordQuery(std::function<bool(const QString&, bool, QString&)> query) { m_passwordQuery = std::move(query); }
  // Where a password the user gave is kept; by default the host services' password cache.
  void SetPasswordCache(OdPwdCache* cache) { m_passwordCache = cache; }

  double Progress() const { return m_progress; }
  const QStringList& Messages() const { return m_messages; }
  // How often the converter was started, and the arguments of the last start.
  int Runs() const { return m_runs; }
  const QStringList& LastArguments() const { return m_lastArguments; }

private:
  QString locateConverter() const;
  QString tempFolder() const;
  bool askPassword(const QString& source, bool again, QString& password) const;
  void readMessages(QProcess& process, QByteArray& pending);

  double m_progress = 0.0;
  bool m_recovering = false;
  const AuditSink* m_sink = nullptr;
  QStringList m_messages;
  QString m_converterPath;
  QString m_tempFolder;
  std::function<bool(const QString&, bool, QString&)> m_passwordQuery;
  OdPwdCache* m_passwordCache = nullptr;
  QString m_initialPassword;
  int m_runs = 0;
  QStringList m_lastArguments;
};
