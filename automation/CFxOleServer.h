#pragma once
// CFxOleServer: the embedding server for drawings placed in other programs. This platform has
// no OLE runtime: registration fails (nothing is stored in the service object) and revocation
// has nothing to revoke.
class CFxOleServer
{
public:
  // Creates and registers the server; false when it cannot be registered.
  static bool Register();
  // Revokes the registered server, if any, and clears it in the service object.
  static void Revoke();
};
