#pragma once
// A document for the properties palette's tests and benchmark: a drawing of the program's
// database class and a pickfirst set given by the test.
#include <vector>

#include "CFxDocumentInput.h"
#include "MainWindowTestServices.h"

class PaletteInput : public CFxDocumentInput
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

class PaletteDocument : public FakeDocument
{
public:
  CFxDatabase* GetFxDatabase() override { return db; }
  CFxDocumentInput* GetDocumentInput() override { return &input; }
  CFxDatabase* db = nullptr;
  PaletteInput input;
};
