#pragma once
// The run-time class of the program's documents, "CFxDocumentImpl" (parent "CFxDocument" when
// that class is registered). Register raises OdError 313 when it is registered already,
// Unregister OdError 254 when it is not.
void RegisterDocumentImplClass();
void UnregisterDocumentImplClass();
