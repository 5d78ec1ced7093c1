#pragma once
// The hooks between the automation module and the program: the service object's start-up and
// shutdown create and release the running application object and ask for its dispatch
// interface through the first ones (null while no automation module is installed); the
// automation objects run command text in a document through the last, which the program's
// start-up sets to its command-string entry.
struct IDispatch;
class CFxDocument;
class QString;

struct CFxAutomationHooks
{
  static inline void (*createApplicationObject)() = nullptr;
  static inline void (*releaseApplicationObject)() = nullptr;
  // The start-up has made or opened its first drawing: the program is found on the bus from now on.
  static inline void (*startupFinished)() = nullptr;
  static inline IDispatch* (*getApplicationDispatch)() = nullptr;
  // Runs the text as a menu macro in the document (chained behind a waiting prompt).
  static inline void (*sendCommandString)(CFxDocument* document, const QString& text) = nullptr;
};
