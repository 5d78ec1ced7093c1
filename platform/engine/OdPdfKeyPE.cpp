/*
 * Defines the extension's run-time class members, with no start-up registration beside them.
 */
#include "OdPdfKeyPE.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdPdfKeyPE, OdRxObject)
