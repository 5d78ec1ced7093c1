/*
 * Keeps passwords in a vector in the order they were added; add calls find, a linear search,
 * first, so the list holds no duplicates.
 */
#include "OdPwdCache.h"

#include "OdRxClass.h"

#include <algorithm>

ODRX_NO_CONS_DEFINE_MEMBERS(OdPwdCache, OdRxObject)

OdPwdCache::OdPwdCache() = default;
OdPwdCache::~OdPwdCache() = default;

void OdPwdCache::add(const OdString& password)
{
  if (password.isEmpty() || find(password))
    return;
  m_passwords.push_back(password);
}

bool OdPwdCache::find(const OdString& password) const
{
  return std::find(m_passwords.begin(), m_passwords.end(), password) != m_passwords.end();
}

void OdPwdCache::clear() { m_passwords.clear(); }
