#pragma once
// CFxDocumentRequest: what a caller asks of the document manager's new and open when a plain
// request kind is not enough: the kind, its flags, the document a loading request fills, the
// number of the document active before the request (-1: none) and a value handed on to the
// document-initialisation command ("_.DOCINIT").
#include "OdTypes.h"

class CFxDocument;

struct CFxDocumentRequest
{
  // Request kinds. Open: 0 to 3 (the kind is also the flags), 32 interactive (every caller of
  // the program uses it; 34, 35 and 36 are the initialisation command's own), 43 load a
  // drawing into the request's document. New: 0 metric, 1 imperial, 38 and 40 interactive,
  // 44 create the drawing of the request's document. The kinds 41 and 42 are what the
  // initialisation command receives for a plain open and a plain new.
  enum Kind : OdInt32 {
    kOpenInteractive = 32,
    kOpenPlain = 41,
    kNewPlain = 42,
    kLoadDrawing = 43,
    kCreateDrawing = 44
  };
  // Open flags.
  enum OpenFlags : OdInt32 { kRecover = 1, kReadOnly = 2 };
  // New flags.
  enum NewFlags : OdInt32 { kImperial = 1 };

  OdInt32 kind = 0;
  OdInt32 flags = 0;
  CFxDocument* document = nullptr;
  OdInt32 previousNumber = -1;
  OdInt32 extra = 0;

  // The record of an interactive open as the user interface sends it: 32, 0, none, -1, 0.
  static CFxDocumentRequest InteractiveOpen() { return CFxDocumentRequest{ kOpenInteractive, 0, nullptr, -1, 0 }; }
};
