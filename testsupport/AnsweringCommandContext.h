#pragma once
// A command context over a drawing whose prompts take their answers, one token each, from a
// list that the test fills (no answer left: the prompt is cancelled) and whose output lines go
// to another list, for running commands without a document.
#include "CFxTokenUserIO.h"
#include "OdDbDatabase.h"
#include "OdEdCommandContext.h"
#include "OdResBuf.h"
#include "OdRxObjectImpl.h"

#include <QStringList>

class AnsweringCommandContext : public OdEdCommandContext
{
public:
  // answers and output (may be null) belong to the caller and must outlive the context.
  static OdSmartPtr<AnsweringCommandContext> create(OdDbDatabase* db, QStringList* answers, QStringList* output)
  {
    OdSmartPtr<AnsweringCommandContext> context = OdRxObjectImpl<AnsweringCommandContext>::createObject();
    context->m_db = db;
    context->m_io = CFxTokenUserIO::createObject(
      [answers](OdResBufPtr& token) {
        if (!answers || answers->isEmpty())
          return false;
        token = OdResBuf::newRb(OdResBuf::kRtString, OdString(answers->takeFirst()));
        return true;
      },
      [output](const QString& line) {
        if (output)
          *output << line;
      });
    context->m_io->setDatabase(db);
    return context;
  }
  OdEdUserIO* userIO() override { return m_io.get(); }
  OdRxObject* baseDatabase() override { return m_db; }

private:
  CFxTokenUserIOPtr m_io;
  OdDbDatabase* m_db = nullptr;
};
