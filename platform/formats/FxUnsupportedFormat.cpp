/*
 * Turns each request to read or write a format into a thrown OdError, so neither function returns
 * to its caller.
 */
#include "FxUnsupportedFormat.h"

#include "OdError.h"

#include <QCoreApplication>

namespace FxUnsupportedFormat
{
void refuseRead(const char* format)
{
  // The text is translated before %1 is filled in, so one translation serves every format name.
  throw OdError(eNotImplementedYet, OdString(QCoreApplication::translate("FxUnsupportedFormat", "This build cannot read %1 files.")
                                               .arg(QString::fromLatin1(format))));
}

void refuseWrite(const char* format)
{
  throw OdError(eNotImplementedYet, OdString(QCoreApplication::translate("FxUnsupportedFormat", "This build cannot write %1 files.")
                                               .arg(QString::fromLatin1(format))));
}
} // namespace FxUnsupportedFormat
