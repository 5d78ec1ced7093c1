#pragma once
// The audit report of a recovering conversion: every fault goes to standard output as
// "PRINTERROR:name:value:validation:default", every note as "PRINTINFO:text".
#include "OdDbAuditInfo.h"

#include <QByteArray>

#include <cstdio>

class ConverterAuditInfo : public OdDbAuditInfo
{
public:
  using OdDbAuditInfo::printError;
  static void send(const QByteArray& line)
  {
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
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
