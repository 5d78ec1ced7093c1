#pragma once
// What a running command works with: the user-input object and the drawing, plus named data
// that commands leave for one another.
#include <memory>
#include "OdRxObject.h"
#include "OdString.h"

class OdEdUserIO;

class OdEdCommandContext : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdEdCommandContext);
  OdEdCommandContext();
  ~OdEdCommandContext() override;

  virtual OdEdUserIO* userIO() = 0;
  // The drawing the command works on (a database); null when none.
  virtual OdRxObject* baseDatabase() = 0;

  // Named data; setting null removes the entry.
  virtual void setArbitraryData(const OdString& pathName, OdRxObject* dataObj);
  virtual OdRxObjectPtr arbitraryData(const OdString& pathName) const;

private:
  struct Data;
  std::unique_ptr<Data> m_d;
};

typedef OdSmartPtr<OdEdCommandContext> OdEdCommandContextPtr;
