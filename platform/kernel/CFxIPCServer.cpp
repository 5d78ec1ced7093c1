/*
 * Turns frames into bytes and back, and runs the life cycle of the listening thread. Start() gets
 * a worker from the network module, moves it to a new thread and has it listen there; m_thread and
 * m_worker are set only once that succeeded, so a non-null m_thread means the server runs.
 * Shutdown() closes the worker on its own thread before ending that thread. The registered
 * protocols are shared between threads under m_mutex.
 */
#include "CFxIPCServer.h"

#include "CFxIPCProtocol.h"
#include "CFxNetworkModule.h"
#include "CFxPrivateFolder.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <QtEndian>

#include <memory>

namespace
{
quint32 maxPayload(quint32 type)
{
  switch (type)
  {
  case CFxIPCServer::kHello:
    return CFxIPCServer::kMaxProtocolName;
  case CFxIPCServer::kMessage:
  case CFxIPCServer::kReply:
    return CFxIPCServer::kMaxMessage;
  default:
    return 0;
  }
}

} // namespace

// The length is checked against the type's limit before the payload is waited for, so an oversized
// frame is refused from its header alone: a Hello announcing 300 bytes exceeds 256 and is refused
// once 8 bytes are there. A Message of length 5 needs 13 bytes. An unknown type has limit 0 and is
// refused even with an empty payload.
CFxIPCServer::FrameState CFxIPCServer::DecodeFrame(const QByteArray& received, quint32& type, QByteArray* payload,
                                                   qsizetype* frameSize)
{
  if (received.size() < kHeaderSize)
    return FrameState::NeedMore;
  type = qFromLittleEndian<quint32>(received.constData());
  const quint32 length = qFromLittleEndian<quint32>(received.constData() + 4);
  const quint32 limit = maxPayload(type);
  if (limit == 0 || length > limit)
    return FrameState::Refused;
  if (received.size() < kHeaderSize + qsizetype(length))
    return FrameState::NeedMore;
  if (payload)
    *payload = received.mid(kHeaderSize, length);
  if (frameSize)
    *frameSize = kHeaderSize + qsizetype(length);
  return FrameState::Complete;
}

QByteArray CFxIPCServer::EncodeFrame(quint32 type, const QByteArray& payload)
{
  QByteArray out(kHeaderSize, '\0');
  qToLittleEndian<quint32>(type, out.data());
  qToLittleEndian<quint32>(quint32(payload.size()), out.data() + 4);
  return out + payload;
}

CFxIPCServer* CFxIPCServer::get()
{
  static CFxIPCServer server;
  return &server;
}

CFxIPCServer::CFxIPCServer() = default;

CFxIPCServer::~CFxIPCServer()
{
  Shutdown();
}

QString CFxIPCServer::ServerNameFor(qint64 processId)
{
  const QString folder = CFxPrivateFolder::UserTempFolder();
  if (folder.isEmpty())
    return QString();
  return folder + QStringLiteral("/ipc-") + QString::number(processId);
}

bool CFxIPCServer::Start()
{
  if (m_thread)
    return true;
  const QString name = ServerNameFor(QCoreApplication::applicationPid());
  if (name.isEmpty())
    return false;
  // The sockets are the network module's.
  const auto make = CFxNetworkModule::Get<CFxIPCServerWorker* (*)(CFxIPCServer*)>(CFxNetworkModule::kSockets, "ipc.worker");
  if (!make)
  {
    qWarning("CFxIPCServer: cannot listen: %s", qPrintable(CFxNetworkModule::Reason()));
    return false;
  }
  auto* thread = new QThread;
  thread->setObjectName(QStringLiteral("CFxIPCServer"));
  CFxIPCServerWorker* worker = make(this);
  worker->moveToThread(thread);
  // The worker is deleted as its thread finishes, so neither the failure path below nor Shutdown()
  // deletes it.
  QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
  thread->start();
  bool listening = false;
  // The blocking call keeps name and listening, captured by reference, alive until listen() has
  // returned on the server's thread.
  QMetaObject::invokeMethod(worker, [&] { listening = worker->listen(name); }, Qt::BlockingQueuedConnection);
  if (!listening)
  {
    thread->quit();
    thread->wait();
    delete thread;
    return false;
  }
  m_thread = thread;
  m_worker = worker;
  return true;
}

void CFxIPCServer::SetProtocol(const QString& name, CFxIPCProtocol* protocol)
{
  // Waits for a message being handled, so that a removed protocol is never called again.
  std::unique_ptr<QMutexLocker<QMutex>> dispatch;
  if (m_worker)
    dispatch = std::make_unique<QMutexLocker<QMutex>>(&m_worker->m_dispatch);
  // Taken after m_dispatch, and released before it, since dispatch is declared first.
  QMutexLocker lock(&m_mutex);
  if (protocol)
    m_protocols.insert(name, protocol);
  else
    m_protocols.remove(name);
}

CFxIPCProtocol* CFxIPCServer::protocol(const QString& name) const
{
  QMutexLocker lock(&m_mutex);
  // An unregistered name gives null.
  return m_protocols.value(name);
}

bool CFxIPCServer::Shutdown()
{
  const bool running = m_thread != nullptr;
  if (running)
  {
    CFxIPCServerWorker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
  }
  // Locked only after the thread has ended: held earlier, it would block a protocol() lookup there
  // while this thread waits.
  QMutexLocker lock(&m_mutex);
  m_protocols.clear();
  return running;
}

bool CFxIPCServer::IsRunning() const
{
  return m_thread != nullptr;
}

