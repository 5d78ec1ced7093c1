#pragma once
// The run-time class of the program's documents, "CFxDocumentImpl" (parent "CFxDocument" when
// that class is registered). Register raises OdError 313 when it is registered already,
// Unregister OdError 254 when it is not.
void RegisterDocumentImplClass();
void UnregisterDocumentImplClass();
// The registered class descriptor of the documents (class version 29, DXF name
// "CFxDocumentImpl", no pseudo-constructor); null while it is not registered.
class OdRxClass;
OdRxClass* CFxDocumentImplClass();
