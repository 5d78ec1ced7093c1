/*
 * Recognises drawings marked AC1027 by peeking at their first bytes, and turns one into a readable
 * copy by running an external converter process. Control goes from Convert, which adds the
 * recovery flag and the audit sink, through ConvertToReadableFile, which reserves the target file,
 * to RunConverter, which starts the process again for as long as it asks for a password. Meanwhile
 * HandleMessage stores progress and audit messages; the waiting thread polls the progress, and
 * FlushMessages replays the messages into the sink once the conversion is over.
 */
#include "CFxDWGConvHelper.h"
#include "OdPwdCache.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxIPCServer.h"
#include "CFxMainFrame.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxStatusBar.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdFileBuf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace
{
const char kConverterName[] = "vx_converter";

// Reads up to count bytes from the stream's position and moves the stream back there.
QByteArray peek(OdStreamBuf* stream, OdUInt64 count)
{
  if (!stream)
    return QByteArray();
  const OdUInt64 start = stream->tell();
  const OdUInt64 length = stream->length();
  // A position at or past the end gives zero here; a plain subtraction of these unsigned values
  // would wrap to a huge count.
  const OdUInt64 available = length > start ? length - start : 0;
  QByteArray bytes(qsizetype(qMin(count, available)), '\0');
  if (!bytes.isEmpty())
    stream->getBytes(bytes.data(), OdUInt32(bytes.size()));
  stream->seek(OdInt64(start), OdStreamBuf::kSeekFromStart);
  return bytes;
}

CFxStatusBar* statusBar()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

QString part(const QStringList& parts, int index)
{
  return index < parts.size() ? parts[index] : QString();
}
} // namespace

CFxDWGConvHelper::CFxDWGConvHelper() = default;
CFxDWGConvHelper::~CFxDWGConvHelper() = default;

QString CFxDWGConvHelper::GetProtocolName() const
{
  return QString::fromLatin1(kConverterName);
}

bool CFxDWGConvHelper::OnPeerRefused(const QString&)
{
  return false;
}

bool CFxDWGConvHelper::IsDwg2013Format(OdStreamBufPtr stream)
{
  // Six bytes hold exactly the tag AC1027; a shorter file, or a zero byte among them, gives a
  // shorter text that cannot match.
  const QByteArray head = peek(stream.get(), 6);
  return QString::fromUtf8(head.left(head.indexOf('\0') < 0 ? head.size() : head.indexOf('\0')))
           .compare(QLatin1String("AC1027"), Qt::CaseInsensitive) == 0;
}

bool CFxDWGConvHelper::IsDxf2013Format(OdStreamBufPtr stream)
{
  const QByteArray head = peek(stream.get(), 100);
  const qsizetype zero = head.indexOf('\0');
  const QString text = QString::fromLatin1(zero < 0 ? head : head.left(zero));
  // Wants $ACADVER, then a line with group code 1, then AC1027 with its own line end, so a header
  // that the 100-byte window cuts before that line end does not match.
  static const QRegularExpression ascii(
    QStringLiteral("\\$ACADVER[ \\t]*\\r?\\n[ \\t]*1[ \\t]*\\r?\\n[ \\t]*AC1027[ \\t]*\\r?\\n"));
  if (ascii.match(text).hasMatch())
    return true;
  if (!text.contains(QLatin1String("AutoCAD Binary DXF")) || head.size() <= 54)
    return false;
  // Takes bytes 54 to 98 of the 100 read; the version counts only when a zero byte ends it within
  // them, so AC1027 cut off before its zero is refused.
  QByteArray version = head.mid(54, 45);
  const qsizetype end = version.indexOf('\0');
  if (end < 0)
    return false;
  return version.left(end) == "AC1027";
}

OdStreamBufPtr CFxDWGConvHelper::Convert(OdStreamBufPtr stream, const AuditSink* sink, OdString password)
{
  // Both are set before the conversion: m_recovering decides the last converter argument and the
  // status text, and FlushMessages reads m_sink afterwards. The sink is only pointed to, so it
  // must outlive this call.
  m_sink = sink;
  m_recovering = true;
  OdStreamBufPtr converted = ConvertToReadableFile(stream, password);
  FlushMessages();
  return converted;
}

OdStreamBufPtr CFxDWGConvHelper::ConvertToReadableFile(OdStreamBufPtr stream, OdString password)
{
  m_initialPassword = password.qstr();
  const QString source = stream.isNull() ? QString() : stream->fileName().qstr();
  const QFileInfo info(source);
  // The copy gets a name of its own in the temporary folder, so that the converter never
  // writes over its source, and only the file made here is removed again.
  QString folder = tempFolder();
  if (folder.isEmpty())
    folder = QDir::tempPath();
  QDir().mkpath(folder);
  // For plan.dwg the template is plan-XXXXXX.dwg; opening it makes Qt replace the X's to form an
  // unused name and create the file, which reserves that name.
  QTemporaryFile placeholder(QDir(folder).filePath(info.completeBaseName() + QLatin1String("-XXXXXX.") + info.suffix()));
  // Otherwise the file would vanish with placeholder when this function returns, and with it the
  // converted copy that the returned stream reads.
  placeholder.setAutoRemove(false);
  if (!placeholder.open())
    throw OdError(eCantOpenFile);
  const QString target = placeholder.fileName();
  // Closed so that the converter can write to the path; the empty file stays behind, so the check
  // after the run looks at its size, not its existence.
  placeholder.close();

  const QString suffix = info.suffix().toUpper();
  const int saveType = suffix == QLatin1String("DXF") ? 1 : 0;
  int code = RunConverter(OdString(source), OdString(target), saveType, 29, false, 16);
  // Exit code 0 with nothing written is a failure too.
  if (code == 0 && QFileInfo(target).size() <= 0)
    code = eFileNotFound;
  if (code != 0)
  {
    QFile::remove(target);
    throw OdError(OdResult(code));
  }
  OdStreamBufPtr converted = OdRdFileBuf::createObject(OdString(target));
  return converted;
}

int CFxDWGConvHelper::RunConverter(const OdString& source, const OdString& target, int saveType,
                                   int version, bool thumbnail, int dxfPrecision)
{
  // The first pass sends the given password, each later one a password just obtained from
  // askPassword.
  QString password = m_initialPassword;
  for (;;)
  {
    // The password slot stays empty: the password itself goes over the input channel.
    const QStringList arguments{source.qstr(), target.qstr(), QString::number(saveType),
                                QString::number(version), QString::number(thumbnail ? 1 : 0),
                                QString::number(dxfPrecision), QString(),
                                QString::number(m_recovering ? 1 : 0)};
    const QString program = locateConverter();
    if (program.isEmpty() || !QFileInfo(program).isFile())
      return eInvalidDwgVersion;

    const QString status =
      (m_recovering ? QCoreApplication::translate("CFxDWGConvHelper", "Recovering: %1")
                    : QCoreApplication::translate("CFxDWGConvHelper", "Opening: %1"))
        .arg(source.qstr());
    CFxStatusBar* bar = statusBar();
    if (bar)
      bar->BeginProgress(CFxString(status));

    // Every message the converter sends while it runs reaches HandleMessage on the server's
    // thread; this thread only waits.
    CFxIPCServer* server = CFxIPCServer::get();
    server->Start();
    server->SetProtocol(GetProtocolName(), this);

    QProcess process;
    process.setProgram(QFileInfo(program).absoluteFilePath());
    process.setArguments(arguments);
    // What the converter prints (when it runs without the server) is not read here.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_lastArguments = arguments;
    ++m_runs;
    process.start(QIODevice::ReadWrite);
    int code = 0;
    if (!process.waitForStarted(-1))
    {
      // A converter that cannot be started is as good as a missing one.
      code = eInvalidDwgVersion;
    }
    else
    {
      // An empty password still sends its line end, and closing the channel gives the converter an
      // end of input instead of leaving it waiting for more.
      process.write(password.toUtf8() + '\n');
      process.closeWriteChannel();
      // Wakes about every 100 ms to copy the progress to the bar; the state check ends the loop
      // when waitForFinished returns false because the process is already gone, not because time
      // ran out.
      while (!process.waitForFinished(100) && process.state() != QProcess::NotRunning)
      {
        if (bar)
          bar->SetProgress(m_progress.load());
      }
      code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : int(eFileInternalErr);
    }
    server->Shutdown();
    if (bar)
      bar->EndProgress();
    // A process's exit status keeps only the low eight bits of its exit code here.
    if (code == (kNeedsPassword & 0xFF))
      code = kNeedsPassword;
    else if (code == (kNeedsPasswordAgain & 0xFF))
      code = kNeedsPasswordAgain;
    // 1000 & 0xFF is 232 and 1001 & 0xFF is 233, so those two statuses are the full constants
    // again by now; any other code is the final result.
    if (code != kNeedsPassword && code != kNeedsPasswordAgain)
      return code;
    password.clear();
    if (!askPassword(source.qstr(), code == kNeedsPasswordAgain, password) || password.isEmpty())
      return eDwgFileIsEncrypted;
    OdPwdCache* cache = m_passwordCache;
    // The host's cache is the default only when neither a cache nor a query was set, so passwords
    // from a caller's own query do not end up in it.
    if (!cache && !m_passwordQuery)
      if (CFxHostAppServicesImpl* services = CFxHostAppServicesImpl::instance())
        cache = services->getPasswordCache();
    if (cache)
      cache->add(OdString(password));
  }
}

QString CFxDWGConvHelper::HandleMessage(const QString& message)
{
  const QStringList parts = message.split(QLatin1Char(':'));
  const QString& kind = parts.first();
  if (kind == QLatin1String("PROGRESS"))
  {
    // PROGRESS:0.5 stores 0.5; a missing field or text that is no number keeps the last value.
    bool ok = false;
    const float value = part(parts, 1).toFloat(&ok);
    if (ok && parts.size() > 1)
      m_progress = value;
  }
  else if (kind == QLatin1String("PRINTINFO") || kind == QLatin1String("PRINTERROR"))
  {
    // Only stored, because this runs on the server's thread; the sink is called later, on the
    // thread that called Convert.
    if (m_messages.size() < kMaxMessages)
      m_messages.append(message);
    else
      ++m_dropped;
  }
  return QString();
}

void CFxDWGConvHelper::FlushMessages()
{
  if (!m_sink)
    return;
  for (const QString& message : std::as_const(m_messages))
  {
    // Fields go by position: PRINTINFO:a passes a alone, PRINTERROR:a:b passes a, b and two empty
    // strings.
    const QStringList parts = message.split(QLatin1Char(':'));
    if (parts.first() == QLatin1String("PRINTINFO"))
    {
      if (m_sink->printInfo)
        m_sink->printInfo(part(parts, 1));
    }
    else if (m_sink->printError)
    {
      m_sink->printError(part(parts, 1), part(parts, 2), part(parts, 3), part(parts, 4));
    }
  }
  if (m_dropped > 0 && m_sink->printInfo)
    m_sink->printInfo(QCoreApplication::translate("CFxDWGConvHelper", "%n further converter messages were not kept.",
                                                  nullptr, m_dropped));
}

QString CFxDWGConvHelper::locateConverter() const
{
  // A path set by the caller wins without a look at the disk; RunConverter checks that the file
  // exists.
  if (!m_converterPath.isEmpty())
    return m_converterPath;
  if (CFxHostAppServicesImpl* services = CFxHostAppServicesImpl::instance())
  {
    const QString found = services->findFile(OdString(QString::fromLatin1(kConverterName))).qstr();
    if (!found.isEmpty() && QFileInfo(found).isFile())
      return found;
  }
  return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kConverterName));
}

QString CFxDWGConvHelper::tempFolder() const
{
  if (!m_tempFolder.isEmpty())
    return m_tempFolder;
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* manager = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = manager ? manager->GetCurrentProfile() : nullptr;
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  return files ? files->GetTempPath().toQString() : QString();
}

bool CFxDWGConvHelper::askPassword(const QString& source, bool again, QString& password) const
{
  if (m_passwordQuery)
    return m_passwordQuery(source, again, password);
  CFxHostAppServicesImpl* services = CFxHostAppServicesImpl::instance();
  if (!services)
    return false;
  OdString value;
  const bool ok = services->getPassword(OdString(source), again, value);
  password = value.qstr();
  return ok;
}
