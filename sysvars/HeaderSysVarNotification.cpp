#include "HeaderSysVarNotification.h"

#include "CFxDatabase.h"

#include <algorithm>
#include <vector>

namespace
{
template <class Generic>
void fire(CFxDatabase* db, Generic generic, CFxDatabaseReactorNotification own, const OdString& name)
{
  const std::vector<CFxDatabaseReactor*> snapshot = db->fxReactors();
  for (CFxDatabaseReactor* r : snapshot) {
    const auto& live = db->fxReactors();
    if (std::find(live.begin(), live.end(), r) == live.end())
      continue;   // removed while an earlier reactor was told
    (r->*generic)(db, name);
    if (std::find(live.begin(), live.end(), r) == live.end())
      continue;   // removed itself on the generic notification
    if (own)
      (r->*own)(db);
  }
}
} // namespace

void FireHeaderSysVarWillChange(CFxDatabase* db, CFxDatabaseReactorNotification willChange,
                                const OdString& name)
{
  fire(db, &OdDbDatabaseReactor::headerSysVarWillChange, willChange, name);
}

void FireHeaderSysVarChanged(CFxDatabase* db, CFxDatabaseReactorNotification changed,
                             const OdString& name)
{
  fire(db, &OdDbDatabaseReactor::headerSysVarChanged, changed, name);
}
