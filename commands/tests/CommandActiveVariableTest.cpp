// CMDACTIVE as the drawing's document makes it: the running commands of its command context,
// its script and an open modal dialog.
#include <gtest/gtest.h>

#include <QDialog>

#include "CFxCommandToken.h"
#include "CommandTestSupport.h"
#include "ComputeCMDACTIVE.h"

namespace {

// Hands out the test's document for its drawing.
class DrawingDocuments : public TestDocumentManager
{
public:
  CFxDocument* FindDocumentByDatabase(const OdDbDatabase* database) override
  {
    return active && reinterpret_cast<const void*>(active->GetFxDatabase()) == database ? active : nullptr;
  }
};

class DrawingServices : public TestServices
{
public:
  DrawingDocuments drawings;
  CFxDocumentManager* GetDocumentManager() override { return &drawings; }
};

} // namespace

TEST(CommandActiveVariable, BitsOfTheRunningCommandsScriptAndDialog)
{
  DrawingServices services;
  PipelineDocument document;
  services.drawings.active = &document;
  const auto* drawing = reinterpret_cast<const OdDbDatabase*>(document.GetFxDatabase());
  struct Case
  {
    std::initializer_list<const char*> commands;  // bottom first; "(" starts a LISP expression
    bool script;
    bool dialog;
    short value;
  };
  const Case cases[] = {
    {{}, false, false, 0},
    {{}, true, false, 0},          // a script between its commands runs nothing
    {{}, false, true, 8},
    {{"LINE"}, false, false, 1},
    {{"'ZOOM"}, false, false, 1},  // one quoted command alone is not transparent
    {{"LINE", "'ZOOM"}, false, false, 3},
    {{"LINE"}, true, false, 5},
    {{"LINE"}, false, true, 9},
    {{"(getvar \"CMDACTIVE\")"}, false, false, 33},
    {{"-LAYER", "'(bname)"}, true, false, 39},
  };
  for (const Case& c : cases) {
    for (const char* name : c.commands)
      document.PushCommand(CFxCommandToken(CFxString(name)));
    document.script.SetRunning(c.script);
    QDialog dialog;
    if (c.dialog) {
      dialog.setModal(true);
      dialog.show();
    }
    EXPECT_EQ(ComputeCMDACTIVE(drawing), c.value) << c.commands.size() << " commands, script " << c.script;
    dialog.hide();
    document.script.SetRunning(false);
    while (!document.IsIdle())
      document.PopCommand();
  }
  // A drawing that no open document has reads 0, whatever runs.
  document.PushCommand(CFxCommandToken(CFxString("LINE")));
  int other = 0;
  EXPECT_EQ(ComputeCMDACTIVE(reinterpret_cast<const OdDbDatabase*>(&other)), 0);
  document.PopCommand();
}
