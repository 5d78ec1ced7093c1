#pragma once
// CFxDWGConvHelper: hands drawings of version AC1027, which the engine cannot read, to the
// drawing converter program and opens the copy it writes. One object serves one file.
//
// The converter sends its progress and audit messages over the program's inter-process server
// (CFxIPCServer), which hands them to this object on the server's thread while the caller's
// thread waits for the converter. The password (one line, empty when there is none) goes to
// the converter on its standard input, never on its command line.
#include "CFxIPCProtocol.h"
#include "OdStreamBuf.h"
#include "OdString.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class OdPwdCache;

class CFxDWGConvHelper : public CFxIPCProtocol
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

  // Messages kept for the audit report; a converter that sends more loses the rest (counted).
  static constexpr int kMaxMessages = 100000;

  CFxDWGConvHelper();
  ~CFxDWGConvHelper() override;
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

  // One message from the converter; the reply is always empty. Called on the server's thread.
  QString HandleMessage(const QString& message) override;
  // A converter cut off by the server: nothing to do, the exit code tells the outcome.
  bool OnPeerRefused(const QString& reason) override;
  // The converter program's base name.
  QString GetProtocolName() const override;
  void FlushMessages();

  // The converter program's path; by default the host services' file search finds it.
  void SetConverterPath(const QString& path) { m_converterPath = path; }
  // The folder of the converted copies; by default the current profile's temporary folder.
  void SetTempFolder(const QString& folder) { m_tempFolder = folder; }
  // Asks for a password (file name, asked before); by default the host services' query.
  void SetPasswordQuery(std::function<bool(const QString&, bool, QString&)> query) { m_passwordQuery = std::move(query); }
  // Where a password the user gave is kept; by default the host services' password cache.
  void SetPasswordCache(OdPwdCache* cache) { m_passwordCache = cache; }

  double Progress() const { return m_progress.load(); }
  // Read only while no converter runs.
  const QStringList& Messages() const { return m_messages; }
  int DroppedMessages() const { return m_dropped; }
  // How often the converter was started, and the arguments of the last start.
  int Runs() const { return m_runs; }
  const QStringList& LastArguments() const { return m_lastArguments; }

private:
  QString locateConverter() const;
  QString tempFolder() const;
  bool askPassword(const QString& source, bool again, QString& password) const;

  std::atomic<double> m_progress{0.0};
  bool m_recovering = false;
  const AuditSink* m_sink = nullptr;
  QStringList m_messages;
  int m_dropped = 0;
  QString m_converterPath;
  QString m_tempFolder;
  std::function<bool(const QString&, bool, QString&)> m_passwordQuery;
  OdPwdCache* m_passwordCache = nullptr;
  QString m_initialPassword;
  int m_runs = 0;
  QStringList m_lastArguments;
};
