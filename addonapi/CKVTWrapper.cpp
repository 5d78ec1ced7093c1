#include "CKVTWrapper.h"

namespace {
CFxListenerList<CKVTWrapper::ApplicationEntry>& Applications()
{
  static CFxListenerList<CKVTWrapper::ApplicationEntry> entries;
  return entries;
}

CFxListenerList<CKVTWrapper::DatabaseHook>& DatabaseHooks()
{
  static CFxListenerList<CKVTWrapper::DatabaseHook> hooks;
  return hooks;
}

constexpr int kNormal = 5100;
} // namespace

int CKVTWrapper::AddApplication(ApplicationEntry entry)
{
  return Applications().Add(std::move(entry));
}

void CKVTWrapper::RemoveApplication(int id)
{
  Applications().Remove(id);
}

int CKVTWrapper::AddDatabaseHook(DatabaseHook hook)
{
  return DatabaseHooks().Add(std::move(hook));
}

void CKVTWrapper::RemoveDatabaseHook(int id)
{
  DatabaseHooks().Remove(id);
}

void CKVTWrapper::Install()
{
  CFxAPI::SetMaker([] { return std::unique_ptr<CFxAPI>(new CKVTWrapper()); });
}

void CKVTWrapper::Uninstall()
{
  CFxAPI::SetMaker(nullptr);
}

int CKVTWrapper::NotifyApplications(int code, const CFxString* text)
{
  if (Applications().IsEmpty())
    return kNormal;
  const OdResBufPtr value = text ? OdResBuf::newRb(OdResBuf::kRtString, text->toOdString()) : OdResBufPtr();
  Applications().Call(code, static_cast<const OdResBuf*>(value.get()));
  return kNormal;
}

int CKVTWrapper::NotifyApplicationsShort(int code, OdInt16 value)
{
  if (Applications().IsEmpty())
    return kNormal;
  const OdResBufPtr item = OdResBuf::newRb(OdResBuf::kRtInt16, value);
  Applications().Call(code, static_cast<const OdResBuf*>(item.get()));
  return kNormal;
}

void CKVTWrapper::FireDatabaseHooks(int event, const OdDbObjectId& id)
{
  DatabaseHooks().Call(event, id);
}
