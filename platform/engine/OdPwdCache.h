#pragma once
// OdPwdCache: the passwords of encrypted drawings given during this run, so that a drawing
// opened again (or another drawing with the same password) need not ask once more.
#include "OdRxObject.h"
#include "OdString.h"

#include <vector>

class OdPwdCache : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdPwdCache);
  OdPwdCache();
  ~OdPwdCache() override;

  // Keeps a password; an empty one, or one kept already, is not added again.
  virtual void add(const OdString& password);
  // Whether the password is kept (compared exactly: passwords are case-sensitive).
  virtual bool find(const OdString& password) const;
  // The kept passwords, oldest first.
  const std::vector<OdString>& passwords() const { return m_passwords; }
  virtual void clear();

private:
  std::vector<OdString> m_passwords;
};

typedef OdSmartPtr<OdPwdCache> OdPwdCachePtr;
