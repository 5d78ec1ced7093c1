#pragma once
// Host services that answer the program's own questions with nothing: no font substitutes, names
// mapped to themselves, audit lines dropped. Tests derive from it to keep what they look at.
#include "CFxHostAppServices.h"

class HostAppServicesStub : public CFxHostAppServices
{
public:
  bool LookupFontSubstitution(const CFxString&, CFxString&, bool) override { return false; }
  bool CanMapName(const CFxString&, const CFxString&) override { return false; }
  CFxString MapName(const CFxString& name) override { return name; }
  CFxString MapVariableName(const CFxString& name) override { return name; }
  CFxString UnmapName(const CFxString& key) override { return key; }
  void PrintAuditLine(OdAuditInfo*, const OdString&, int) override {}
};
