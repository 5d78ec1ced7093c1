#pragma once
// CFxDocumentManagerReactorImpl: the program's own listener of the document manager, attached
// from start-up to shutdown. It keeps the documents' windows in step with their documents: the
// window of the active document is shown and takes input, the window of a document that stops
// being active takes none; and it restarts a drawing's user timer on every switch.
//
// Placing windows in the main window's document area belongs to the main window's document
// window manager; until it exists, a document's window is only shown, enabled and disabled.
#include "CFxDocumentManagerReactor.h"

class CFxDocumentManagerReactorImpl : public CFxDocumentManagerReactor
{
public:
  void DocumentCreated(CFxDocument* document) override;
  void DocumentToBeDeactivated(CFxDocument* document) override;
  void DocumentActivated(CFxDocument* document) override;
};
