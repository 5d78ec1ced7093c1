#pragma once
// A document for the properties palette's tests and benchmark: a drawing of the program's
// database class and a pickfirst set given by the test.
#include <vector>

#include "PickfirstInput.h"
#include "MainWindowTestServices.h"

class PaletteDocument : public FakeDocument
{
public:
  CFxDatabase* GetFxDatabase() override { return db; }
  CFxDocumentInput* GetDocumentInput() override { return &input; }
  CFxDatabase* db = nullptr;
  PickfirstInput input;
};
