#include "HeaderSysVarNotification.h"

#include "CFxDatabase.h"

#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace
{
template <class Generic>
void fire(CFxDatabase* db, Generic generic, CFxDatabaseReactorNotification own, const OdString& name)
{
  // A copy: a reactor may add or remove reactors while it is told. The few reactors of a
  // drawing are copied without the heap (a point variable changes with every point answered).
  const std::vector<CFxDatabaseReactor*>& current = db->fxReactors();
  const QVarLengthArray<CFxDatabaseReactor*, 16> snapshot(current.begin(), current.end());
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
