#include "DrawingLibraryExtensions.h"

#include "CFxDbExtensionImpl.h"
#include "CFxDbRootExtensionImpl.h"
#include "CFxGeExtensionImpl.h"
#include "CFxRootExtensionImpl.h"

namespace {
CFxDbExtensionImpl* g_db = nullptr;
CFxGeExtensionImpl* g_ge = nullptr;
CFxDbRootExtensionImpl* g_dbRoot = nullptr;
CFxRootExtensionImpl* g_root = nullptr;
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
}

void UninstallDrawingLibraryExtensions()
{
  SetFxDbExtension(nullptr);
  delete g_db;
  g_db = nullptr;
  SetFxGeExtension(nullptr);
  delete g_ge;
  g_ge = nullptr;
  SetFxDbRootExtension(nullptr);
  delete g_dbRoot;
  g_dbRoot = nullptr;
  SetFxRootExtension(nullptr);
  delete g_root;
  g_root = nullptr;
}

bool AreDrawingLibraryExtensionsInstalled()
{
  return g_db != nullptr;
}

CFxDbExtensionImpl* InstalledDbExtension()
{
  return g_db;
}
