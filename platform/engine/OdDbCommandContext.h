#pragma once
// The command context of a command that works on a drawing database: the user-input object,
// the drawing and the named data of OdEdCommandContext, with the drawing as a database.
#include "OdEdCommandContext.h"

class OdDbDatabase;

class OdDbCommandContext : public OdEdCommandContext
{
public:
  ODRX_DECLARE_MEMBERS(OdDbCommandContext);

  // The drawing as a database; null when the context has none or it is no database.
  virtual OdDbDatabase* database();
};

typedef OdSmartPtr<OdDbCommandContext> OdDbCommandContextPtr;
