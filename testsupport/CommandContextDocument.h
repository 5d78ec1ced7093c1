#pragma once
// A document that is its own command context, as the program's document is, with no window,
// view or input points: for tests that run commands and command strings in a document.
#include "CFxCommandContextImpl.h"
#include "CFxDocument.h"

class CommandContextDocument : public CFxDocument, public CFxCommandContextImpl
{
public:
  bool hasDatabase = true;

  // Only whether there is a drawing is asked; the address stands for one and is never read.
  CFxDatabase* GetFxDatabase() override { return hasDatabase ? reinterpret_cast<CFxDatabase*>(&m_drawing) : nullptr; }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  CFxCommandContext* GetCommandContext() override { return this; }
  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return nullptr; }
  void addRef() override {}
  void release() override {}

private:
  int m_drawing = 0;
};
