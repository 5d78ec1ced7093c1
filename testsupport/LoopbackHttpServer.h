#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the network code, served by the test's own
// event loop. A handler chooses the answer to each request: a status with headers and body,
// a server that never answers, a connection dropped part-way, or a body sent in slow pieces.
// It also serves as an HTTP proxy: requests then carry the whole address as their target.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

struct LoopbackRequest
{
  QByteArray method;
  QByteArray target;                  // path, or the whole address when asked as a proxy
  QMap<QByteArray, QByteArray> headers;   // names in lower case
  QByteArray body;
};

struct LoopbackResponse
{
  enum Mode { Complete, Stall, DropAfter, Trickle, Endless };
  int status = 200;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  Mode mode = Complete;
  int dropAfter = 0;      // DropAfter: body bytes sent before the connection is cut
  int pieceSize = 1;      // Trickle: bytes per piece
  int pieceIntervalMs = 50;
  // Endless: the body sent in chunked coding for ever, a piece whenever the last has gone out.

  // A complete answer.
  static LoopbackResponse answer(int status, const QByteArray& body = QByteArray(),
                                 QList<QPair<QByteArray, QByteArray>> headers = {})
  {
    LoopbackResponse response;
    response.status = status;
    response.body = body;
    response.headers = std::move(headers);
    return response;
  }
  // No answer at all.
  static LoopbackResponse stall()
  {
    LoopbackResponse response;
    response.mode = Stall;
    return response;
  }
};

class LoopbackHttpServer : public QObject
{
public:
  using Handler = std::function<LoopbackResponse(const LoopbackRequest&)>;

  explicit LoopbackHttpServer(Handler handler) : m_handler(std::move(handler))
  {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::Accept);
    m_server.listen(QHostAddress::LocalHost, 0);
  }

  quint16 port() const { return m_server.serverPort(); }
  QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path); }
  const QList<LoopbackRequest>& requests() const { return m_requests; }

private:
  void Accept()
  {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
      socket->setParent(this);
      auto* buffer = new QByteArray;
      connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
      connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] { Read(socket, *buffer); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  void Read(QTcpSocket* socket, QByteArray& buffer)
  {
    buffer += socket->readAll();
    for (;;) {
      const qsizetype end = buffer.indexOf("\r\n\r\n");
      if (end < 0 || buffer.size() > (1 << 20))
        return;
      LoopbackRequest request;
      const QList<QByteArray> lines = buffer.left(end).split('\n');
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      request.method = first.value(0);
      request.target = first.value(1);
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
          request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
      }
      const qsizetype length = request.headers.value("content-length", "0").toLongLong();
      if (buffer.size() < end + 4 + length)
        return;   // the body is still coming
      request.body = buffer.mid(end + 4, length);
      buffer.remove(0, end + 4 + length);
      m_requests << request;
      Answer(socket, m_handler(request));
    }
  }

  static QByteArray head(const LoopbackResponse& response)
  {
    QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : response.headers) {
      text += name + ": " + value + "\r\n";
      hasLength = hasLength || name.toLower() == "content-length";
    }
    if (!hasLength)
      text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    return text + "\r\n";
  }

  void Answer(QTcpSocket* socket, const LoopbackResponse& response)
  {
    switch (response.mode) {
    case LoopbackResponse::Stall:
      return;
    case LoopbackResponse::Complete:
      socket->write(head(response) + response.body);
      return;
    case LoopbackResponse::DropAfter:
      socket->write(head(response) + response.body.left(response.dropAfter));
      socket->flush();
      socket->abort();
      return;
    case LoopbackResponse::Endless: {
      QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\nTransfer-Encoding: chunked\r\n\r\n";
      socket->write(text);
      const QByteArray chunk = QByteArray::number(response.body.size(), 16) + "\r\n" + response.body + "\r\n";
      auto more = [socket, chunk] {
        while (socket->bytesToWrite() < 4 * chunk.size())
          socket->write(chunk);
      };
      connect(socket, &QTcpSocket::bytesWritten, socket, more);
      more();
      return;
    }
    case LoopbackResponse::Trickle: {
      socket->write(head(response));
      auto* timer = new QTimer(socket);
      auto sent = std::make_shared<qsizetype>(0);
      QPointer<QTcpSocket> guard(socket);
      auto piece = [guard, timer, sent, response] {
        if (!guard || *sent >= response.body.size()) {
          timer->stop();
          return;
        }
        guard->write(response.body.mid(*sent, response.pieceSize));
        *sent += response.pieceSize;
      };
      connect(timer, &QTimer::timeout, socket, piece);
      piece();   // the first piece at once, the others at intervals
      timer->start(response.pieceIntervalMs);
      return;
    }
    }
  }

  QTcpServer m_server;
  Handler m_handler;
  QList<LoopbackRequest> m_requests;
};
