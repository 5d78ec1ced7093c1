#pragma once
// A document's input without an input engine: only the pickfirst set, given and read by the test.
#include <vector>

#include "CFxDocumentInput.h"

class PickfirstInput : public CFxDocumentInput
{
public:
  OdDbUserIO* UserIO() override { return nullptr; }
  void AddInputContextReactor(CFxInputContextReactor*) override {}
  void RemoveInputContextReactor(CFxInputContextReactor*) override {}
  bool LocalKeyword(const QString&, QString&) const override { return false; }
  std::vector<OdDbObjectId> GetPickfirstIds() const override { return ids; }
  void SetPickfirst(const std::vector<OdDbObjectId>& set) override { ids = set; }
  std::vector<OdDbObjectId> ids;
};
