#include "PdfKeyExtension.h"

namespace {
bool g_classes = false;
bool g_installed = false;
}

void RegisterPdfKeyClasses()
{
  g_classes = true;
}

void UnregisterPdfKeyClasses()
{
  g_classes = false;
}

void InstallPdfKeyExtension()
{
  g_installed = g_classes;
}

void RestorePdfKeyExtension()
{
  g_installed = false;
}

bool IsPdfKeyExtensionInstalled()
{
  return g_installed;
}
