#pragma once
// CFxActiveDatabaseProvider: answers the drawing database of the active document, for code that
// records into "the active drawing" without knowing the document manager (the undo records of
// application-level variables). The document manager registers itself; while nothing is
// registered, or no document with a database is active, there is no active drawing.
class OdDbDatabase;

class CFxActiveDatabaseProvider
{
public:
  virtual ~CFxActiveDatabaseProvider() = default;
  // The active document's database, or null.
  virtual OdDbDatabase* GetActiveDatabase() = 0;
};

// The registered provider (not owned), or null.
void SetFxActiveDatabaseProvider(CFxActiveDatabaseProvider* provider);
CFxActiveDatabaseProvider* GetFxActiveDatabaseProvider();
// The provider's answer, or null without a provider.
OdDbDatabase* GetFxActiveDatabase();
