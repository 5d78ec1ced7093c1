#include "SysVarRegistration.h"

#include "CFxDatabaseImpl.h"
#include "OdError.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"
#include "OdSysVarInfo.h"
#include "SysVarCallbacks.h"

#include <QCoreApplication>
#include <vector>

namespace
{
// One change made to the dictionary, with what is needed to undo it.
struct DictionaryChange
{
  OdString key;
  OdRxObjectPtr previous;          // what the key held before; null: nothing
  bool replaced = false;           // a new entry took the previous one's place under the key
  OdSysVarInfo::GetFunc get = nullptr;   // the previous entry's functions, when it was reused
  OdSysVarInfo::SetFunc set = nullptr;
  OdSysVarInfo::MapFunc map = nullptr;
  bool readOnly = false;
  const VxSysVarCallbackEntry* row = nullptr;
};

struct RegistrationState
{
  bool registered = false;
  std::vector<DictionaryChange> changes;
};

RegistrationState& state()
{
  static RegistrationState s;
  return s;
}

OdRxDictionaryPtr sysVarDictionary()
{
  OdRxObjectPtr obj = odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT));
  return OdRxDictionaryPtr(dynamic_cast<OdRxDictionary*>(obj.get()));
}

OdSysVarInfo* asEntry(const OdRxObjectPtr& obj)
{
  if (obj.isNull())
    return nullptr;
  OdSysVarInfo* info = dynamic_cast<OdSysVarInfo*>(obj.get());
  if (!info)
    throw OdError_NotThatKindOfClass(obj->isA(), OdSysVarInfo::desc());
  return info;
}

void install(OdSysVarInfo* info, const VxSysVarCallbackEntry& row)
{
  info->setMapFunc(nullptr);
  info->setGetFunc(row.get);
  // A read-only variable has no set function, also on an entry that had one before.
  info->setSetFunc(row.readOnly ? nullptr : row.set);
  info->setReadOnly(row.readOnly);
}

// A variable of the program: the entry already under the name is reused (whoever holds it
// sees the new functions), else a new one is stored.
void registerSysVar(OdRxDictionary* dict, const VxSysVarCallbackEntry& row,
                    std::vector<DictionaryChange>& changes)
{
  DictionaryChange change;
  change.key = OdString(row.name);
  change.row = &row;
  change.previous = dict->getAt(change.key);
  OdSysVarInfo* info = asEntry(change.previous);
  OdSmartPtr<OdSysVarInfo> created;
  if (info) {
    change.get = info->getFunc();
    change.set = info->setFunc();
    change.map = info->mapFunc();
    change.readOnly = info->m_readOnly;
  } else {
    created = OdRxObjectImpl<OdSysVarInfo>::createObject();
    info = created.get();
  }
  install(info, row);
  changes.push_back(change);
  if (!created.isNull())
    dict->putAt(change.key, created.get());
  row.bind();
}

// A drawing-header variable: the engine's get and set functions are kept for the drawing's
// accessors, and the program's new entry replaces the engine's under the name in one store,
// so the name is never without an entry.
void takeOverSysVar(OdRxDictionary* dict, const VxSysVarCallbackEntry& row,
                    std::vector<DictionaryChange>& changes)
{
  DictionaryChange change;
  change.key = OdString(row.name);
  change.row = &row;
  change.previous = dict->getAt(change.key);
  change.replaced = true;
  OdSysVarInfo* engine = asEntry(change.previous);

  OdSmartPtr<OdSysVarInfo> fresh = OdRxObjectImpl<OdSysVarInfo>::createObject();
  install(fresh.get(), row);
  changes.push_back(change);
  dict->putAt(change.key, fresh.get());

  CFxDatabaseImpl::EngineAccessors* kept = CFxDatabaseImpl::savedEngineAccessors(row.undoId);
  if (kept) {
    kept->get = engine && engine->getFunc() != row.get ? engine->getFunc() : nullptr;
    kept->set = engine && engine->getFunc() != row.get ? engine->setFunc() : nullptr;
  }
  row.bind();
}

// Undoes the changes, last first.
void revert(OdRxDictionary* dict, std::vector<DictionaryChange>& changes)
{
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    DictionaryChange& c = *it;
    if (c.row) {
      c.row->unbind();
      if (c.row->group == VxSysVarGroup::Header)
        if (CFxDatabaseImpl::EngineAccessors* kept = CFxDatabaseImpl::savedEngineAccessors(c.row->undoId))
          *kept = CFxDatabaseImpl::EngineAccessors();
    }
    if (!dict)
      continue;
    if (c.previous.isNull()) {
      dict->remove(c.key);
    } else if (c.replaced) {
      dict->putAt(c.key, c.previous.get());
    } else if (OdSysVarInfo* info = dynamic_cast<OdSysVarInfo*>(c.previous.get())) {
      info->setGetFunc(c.get);
      info->setSetFunc(c.set);
      info->setMapFunc(c.map);
      info->setReadOnly(c.readOnly);
    }
  }
  changes.clear();
}

QString tr(const char* text)
{
  return QCoreApplication::translate("SysVarRegistration", text);
}
} // namespace

bool RegisterSysVars(QString* errorMessage)
{
  RegistrationState& s = state();
  if (s.registered)
    return true;

  OdRxDictionaryPtr dict = sysVarDictionary();
  if (dict.isNull()) {
    if (errorMessage)
      *errorMessage = tr("The system-variable dictionary \"%1\" is missing: system variables "
                         "cannot be read or set by name.")
                          .arg(QStringLiteral("ODDB_SYSVARDICT"));
    return false;
  }

  std::vector<DictionaryChange> changes;
  const char* current = "";
  try {
    for (const VxSysVarCallbackEntry& row : SysVarCallbacks::entries()) {
      current = row.name;
      if (row.group == VxSysVarGroup::Header)
        takeOverSysVar(dict.get(), row, changes);
      else
        registerSysVar(dict.get(), row, changes);
    }
    // CTAB's value is shown as the layout's name: the only entry with a value mapping.
    current = "CTAB";
    if (OdSysVarInfo* ctab = asEntry(dict->getAt(OdString("CTAB"))))
      ctab->setMapFunc(&SysVarCallbacks::SysVarMap);
  } catch (const OdError& e) {
    revert(dict.get(), changes);
    if (errorMessage)
      *errorMessage = tr("The system variable %1 could not be registered: %2")
                          .arg(QString::fromLatin1(current), e.description().qstr());
    return false;
  } catch (...) {
    revert(dict.get(), changes);
    if (errorMessage)
      *errorMessage = tr("The system variable %1 could not be registered.")
                          .arg(QString::fromLatin1(current));
    return false;
  }
  s.changes = std::move(changes);
  s.registered = true;
  return true;
}

void UnregisterSysVars()
{
  RegistrationState& s = state();
  if (!s.registered)
    return;
  OdRxDictionaryPtr dict = sysVarDictionary();
  revert(dict.get(), s.changes);
  s.registered = false;
}

bool AreSysVarsRegistered()
{
  return state().registered;
}
