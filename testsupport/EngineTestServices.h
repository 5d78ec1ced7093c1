/*
 * Answers the engine's file questions from the disk through Qt and its other questions with fixed
 * values, keeping no state between calls. The time and size queries give -1 for a file that does
 * not exist.
 */
#pragma once
// System services for tests and benchmarks that start the engine: files through OdFileBuf,
// messages from the built-in result texts.
#include <QDateTime>
#include <QFileInfo>
#include "OdError.h"
#include "OdFileBuf.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"

class EngineTestServices : public OdRxSystemServices
{
public:
  OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                            Oda::FileShareMode shareMode,
                            Oda::FileCreationDisposition creationDisposition) override
  {
    OdSmartPtr<OdFileBuf> buf = OdRxObjectImpl<OdFileBuf>::createObject();
    // Share mode goes before access mode here, the reverse of this method's own parameter order.
    buf->open(fileName, shareMode, accessMode, creationDisposition);
    return OdStreamBufPtr(buf.get());
  }
  bool accessFile(const OdString& fileName, int) override { return QFileInfo::exists(fileName.qstr()); }
  // The modification time stands in for the creation time, so the two are equal for an unchanged
  // file.
  OdInt64 getFileCTime(const OdString& f) override { return getFileMTime(f); }
  OdInt64 getFileMTime(const OdString& f) override
  {
    QFileInfo i(f.qstr());
    return i.exists() ? i.lastModified().toSecsSinceEpoch() : -1;
  }
  OdInt64 getFileSize(const OdString& f) override
  {
    QFileInfo i(f.qstr());
    return i.exists() ? i.size() : -1;
  }
  // The arguments are ignored, and a code without a text gives an empty string.
  OdString formatMessage(unsigned int code, va_list*) override
  {
    const char* text = odResultText(OdResult(code));
    return text ? OdString(QString::fromLatin1(text)) : OdString();
  }
  OdCodePageId systemCodePage() const override { return CP_ANSI_1252; }
  int numThreads() const override { return 1; }
  int numLoadThreads() const override { return 1; }
};
