#pragma once
// The audit report of a recovering conversion: every fault goes to the program as
// "PRINTERROR:name:value:validation:default", every note as "PRINTINFO:text".
#include "CFxIPCServer.h"
#include "OdDbAuditInfo.h"

#include <QByteArray>

#include <cstdio>

// The converter's messages go to the inter-process server of the program that started it;
// run by hand (no such server), to standard output, one a line.
class ConverterChannel
{
public:
  static ConverterChannel& get()
  {
    static ConverterChannel channel;
    return channel;
  }
  // Waits at most this long for the program to take a message.
  static constexpr int kTimeoutMs = 30000;
  void connect(qint64 programId, const QString& protocol)
  {
    m_client.Connect(CFxIPCServer::ServerNameFor(programId), protocol, kTimeoutMs);
  }
  void send(const QByteArray& line)
  {
    // A message longer than a frame takes is cut, never dropped.
    QByteArray text = line.left(CFxIPCServer::kMaxMessage);
    if (m_client.IsConnected() && m_client.Send(QString::fromUtf8(text), nullptr, kTimeoutMs))
      return;
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  void close() { m_client.Disconnect(); }

private:
  CFxIPCClient m_client;
};

class ConverterAuditInfo : public OdDbAuditInfo
{
public:
  using OdDbAuditInfo::printError;
  static void send(const QByteArray& line) { ConverterChannel::get().send(line); }
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override
  {
    OdDbAuditInfo::printError(name, value, validation, defaultValue);
    send("PRINTERROR:" + name.qstr().toUtf8() + ':' + value.qstr().toUtf8() + ':' + validation.qstr().toUtf8() + ':' +
         defaultValue.qstr().toUtf8());
  }
  void printInfo(const OdString& info) override
  {
    OdDbAuditInfo::printInfo(info);
    send("PRINTINFO:" + info.qstr().toUtf8());
  }
};
