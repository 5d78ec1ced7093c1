/*
 * The function has an empty body, so calling it changes nothing.
 */
#include "ClearCommandInputHistory.h"

void ClearCommandInputHistory()
{
}
