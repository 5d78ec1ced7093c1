/*
 * Throws the index error out of line, so the template header needs only its declaration.
 */
#include "OdArray.h"
#include "OdError.h"

void odThrowInvalidIndex()
{
  throw OdError_InvalidIndex();
}
