#pragma once
// CFxStartupModules: the command modules that the service start-up loads through the engine's
// dynamic linker, which of them count (a counted module that does not load makes the start-up
// report the failure and end the program) and which the shutdown unloads again.
#include "CFxString.h"

#include <QStringList>

class CFxStartupModules
{
public:
  // Load stages, in the order the start-up runs them.
  enum Stage { kBaseCommands, kConstraints, kFurtherCommands, kDrawingCommands };

  // Loads the modules of the stage, in table order, silently. A counted module that does not
  // load (or a missing engine linker) sets the failure flag. The further-commands stage loads
  // its module only when its file exists beside the program.
  void Load(Stage stage);
  // Unloads the modules the shutdown owns, by name, in shutdown order; a name that is not
  // loaded is skipped. Returns the number of unload requests made.
  int UnloadAll();

  bool Failed() const { return m_failed; }

  // The module's name as loaded (with the engine's version suffix).
  static CFxString ModuleName(const char16_t* baseName);
  // The further-commands module's file: the program's folder, the name, "_3.05_9.tx".
  static CFxString FurtherCommandsFile();
  // The engine's underlay modules, which the service start-up loads after the stages.
  static constexpr const char16_t* kPdfUnderlayModule = u"PdfModuleVI";
  static constexpr const char16_t* kDgnUnderlayModule = u"TD_DgnUnderlay";
  // The files of the modules the start-up loads from the folder (the program's), in the order
  // it loads them: the stages' modules, then the underlay modules.
  static QStringList StartupFiles(const QString& folder);

private:
  bool m_failed = false;
};
