#pragma once
// A document manager with one document, the active one, found by its command context.
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "OdEdCommandContext.h"

class OneDocumentManager : public CFxDocumentManager
{
public:
  CFxDocument* GetActiveDocument() override { return document; }
  CFxDocument* FindDocumentByCommandContext(const OdEdCommandContext* c) override { return c == context ? document : nullptr; }
  CFxDocument* document = nullptr;
  const OdEdCommandContext* context = nullptr;
};
