/*
 * Owns the hook objects and hands their addresses to the engine's libraries. The database hook's
 * pointer doubles as the installed flag: it is the first one set and the first one cleared.
 */
#include "DrawingLibraryExtensions.h"

#include "CFxDbExtensionImpl.h"
#include "CFxDbRootExtensionImpl.h"
#include "CFxGeExtensionImpl.h"
#include "CFxRootExtensionImpl.h"
#include "CFxTTFDatabase.h"

namespace {
CFxDbExtensionImpl* g_db = nullptr;
CFxGeExtensionImpl* g_ge = nullptr;
CFxDbRootExtensionImpl* g_dbRoot = nullptr;
CFxRootExtensionImpl* g_root = nullptr;
// The program's TrueType style table, filled from the text styles of the drawings read.
CFxTTFDatabase* g_ttf = nullptr;
// Takes one hook out of its library and deletes it.
template <class Hook, class Base>
void removeHook(void (*set)(Base*), Hook*& hook)
{
  set(nullptr);
  // The library has let go of the hook by now, so it does not hold a pointer to a deleted object.
  // Clearing our pointer as well lets the removal run twice.
  delete hook;
  hook = nullptr;
}
} // namespace

void InstallDrawingLibraryExtensions(std::function<OdInt32()> debugMode)
{
  if (g_db)
    return;
  g_db = new CFxDbExtensionImpl;
  SetFxDbExtension(g_db);
  g_ge = new CFxGeExtensionImpl;
  SetFxGeExtension(g_ge);
  g_dbRoot = new CFxDbRootExtensionImpl;
  SetFxDbRootExtension(g_dbRoot);
  g_root = new CFxRootExtensionImpl(std::move(debugMode));
  SetFxRootExtension(g_root);
  // A table that is already set stays in use and is not owned here; g_ttf then remains null.
  if (!CFxTTFDatabase::instance()) {
    g_ttf = new CFxTTFDatabase;
    CFxTTFDatabase::setInstance(g_ttf);
  }
}

void UninstallDrawingLibraryExtensions()
{
  removeHook(&SetFxDbExtension, g_db);
  removeHook(&SetFxGeExtension, g_ge);
  removeHook(&SetFxDbRootExtension, g_dbRoot);
  removeHook(&SetFxRootExtension, g_root);
  // Detached only while ours is still the current one, so a table set later by other code stays in
  // place.
  if (g_ttf && CFxTTFDatabase::instance() == g_ttf)
    CFxTTFDatabase::setInstance(nullptr);
  delete g_ttf;
  g_ttf = nullptr;
}

bool AreDrawingLibraryExtensionsInstalled()
{
  return g_db != nullptr;
}

CFxDbExtensionImpl* InstalledDbExtension()
{
  return g_db;
}
