#pragma once
// CFxLayoutNameCheck: whether every layout of a drawing has a name of its own (compared with
// regard to case). A drawing whose layouts share a name is not opened as it stands.
class OdDbDatabase;

class CFxLayoutNameCheck
{
public:
  static bool HasUniqueNames(OdDbDatabase* database);
};
