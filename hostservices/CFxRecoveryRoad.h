#pragma once
// CFxRecoveryRoad: who recovers a drawing whose read failed and whose user asked for recovery.
// The document loader sets its own recovery (file type from the suffix or the contents, the
// host services' recoverFile, the ".adt" audit file) on the host services while it opens a
// drawing into a document; without one, the read recovers the drawing itself.
#include "OdDbDatabase.h"
#include "OdString.h"

#include <QString>
#include <functional>

struct CFxRecoveryOutcome
{
  OdDbDatabasePtr database;   // null: nothing could be recovered
  QString failure;            // why, when nothing was
  int errors = 0;             // what the audit found and fixed
  int fixes = 0;
};

using CFxRecoveryRoad = std::function<CFxRecoveryOutcome(const QString& fileName, const OdString& password)>;
