#include "DrawingLibraryExtensions.h"

namespace {
bool g_installed = false;
}

void InstallDrawingLibraryExtensions()
{
  g_installed = true;
}

void UninstallDrawingLibraryExtensions()
{
  g_installed = false;
}

bool AreDrawingLibraryExtensionsInstalled()
{
  return g_installed;
}
