#pragma once
// CFxBagFiler: the engine's DXF filer over an add-on chain (kvt_resbufW) in place of a file.
// What an object files out into it (dxfOut) becomes the chain's nodes, one a tag; a chain it
// is attached to is read back as the object's tags (dxfIn). The add-on programming interface
// implements it (CFxBagFilerImpl) and registers the class; other code gets an attached filer
// from the system services (CFxSystemServices::CreateBagFiler).
#include "OdDbDxfFiler.h"

struct kvt_resbufW;

class CFxBagFiler : public OdDbDxfFiler
{
public:
  ODRX_DECLARE_MEMBERS(CFxBagFiler);

  // The chain's first node; null while the chain is empty. The tags written so far are
  // linked behind the last node of the chain the filer was attached to (or make the chain).
  // The filer never frees a node: a chain it was given stays the giver's, and the nodes it
  // made belong to whoever takes the chain.
  virtual kvt_resbufW* GetChain() = 0;
};

typedef OdSmartPtr<CFxBagFiler> CFxBagFilerPtr;
