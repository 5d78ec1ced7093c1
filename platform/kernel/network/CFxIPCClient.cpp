// The peer's side of the IPC server: what a helper program the program started links.
#include "CFxIPCServer.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

CFxIPCClient::CFxIPCClient() = default;

CFxIPCClient::~CFxIPCClient()
{
  Disconnect();
}

bool CFxIPCClient::Connect(const QString& serverName, const QString& protocol, int timeoutMs)
{
  // Runs before the arguments are checked, so even a refused call ends the old connection, and a
  // new one starts with no leftover bytes in m_received.
  Disconnect();
  const QByteArray name = protocol.toUtf8();
  if (serverName.isEmpty() || name.size() > qsizetype(CFxIPCServer::kMaxProtocolName))
    return false;
  m_socket = new QLocalSocket;
  m_socket->connectToServer(serverName);
  if (!m_socket->waitForConnected(timeoutMs))
  {
    Disconnect();
    return false;
  }
  // The server does not answer a greeting, so true only means it was sent; an unknown protocol
  // name shows up as a failed Send.
  m_socket->write(CFxIPCServer::EncodeFrame(CFxIPCServer::kHello, name));
  if (!m_socket->waitForBytesWritten(timeoutMs) && m_socket->bytesToWrite() > 0)
  {
    Disconnect();
    return false;
  }
  return true;
}

bool CFxIPCClient::IsConnected() const
{
  return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

bool CFxIPCClient::Send(const QString& message, QString* reply, int timeoutMs)
{
  const QByteArray payload = message.toUtf8();
  // The limit counts UTF-8 bytes, not QString characters. A message refused here leaves the
  // connection open.
  if (!IsConnected() || payload.size() > qsizetype(CFxIPCServer::kMaxMessage))
    return false;
  // One deadline covers both writing and waiting for the reply.
  QDeadlineTimer deadline(timeoutMs);
  m_socket->write(CFxIPCServer::EncodeFrame(CFxIPCServer::kMessage, payload));
  while (m_socket->bytesToWrite() > 0)
  {
    if (!m_socket->waitForBytesWritten(int(deadline.remainingTime())))
    {
      Disconnect();
      return false;
    }
  }
  for (;;)
  {
    quint32 type = 0;
    QByteArray answer;
    qsizetype size = 0;
    const CFxIPCServer::FrameState state = CFxIPCServer::DecodeFrame(m_received, type, &answer, &size);
    if (state == CFxIPCServer::FrameState::Complete && type == CFxIPCServer::kReply)
    {
      m_received.remove(0, size);
      if (reply)
        *reply = QString::fromUtf8(answer);
      return true;
    }
    if (state != CFxIPCServer::FrameState::NeedMore || deadline.hasExpired())
      break;
    // waitForReadyRead waits for new data, so bytes already buffered must be looked for first.
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(int(deadline.remainingTime())))
      break;
    // The cap keeps m_received within one header plus the largest message.
    m_received += m_socket->read(CFxIPCServer::kHeaderSize + CFxIPCServer::kMaxMessage - m_received.size());
  }
  // Frames carry no number to match them, so a late reply left in the stream would be taken as the
  // answer to the next message.
  Disconnect();
  return false;
}

void CFxIPCClient::Disconnect()
{
  if (!m_socket)
    return;
  m_socket->abort();
  delete m_socket;
  m_socket = nullptr;
  m_received.clear();
}
