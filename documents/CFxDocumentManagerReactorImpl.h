#pragma once
// CFxDocumentManagerReactorImpl: the program's own listener of the document manager (it will
// place document windows and announce module events); attached from start-up to shutdown.
#include "CFxDocumentManagerReactor.h"

class CFxDocumentManagerReactorImpl : public CFxDocumentManagerReactor
{
};
