#pragma once
// The maker of document windows. The main window's subsystem registers it; a document made
// while none is registered has no window.
class CFxDocument;
class QWidget;

typedef QWidget* (*CFxDocumentWindowFactory)(CFxDocument* document);

void SetFxDocumentWindowFactory(CFxDocumentWindowFactory factory);
CFxDocumentWindowFactory GetFxDocumentWindowFactory();
