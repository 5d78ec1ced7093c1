#pragma once
// CFxEditorReactorImpl: the program's editor reactor, attached to the editor from start-up to
// shutdown. When the variable LANGUAGE has changed it installs the translations of the
// language it names.
#include "CFxEditorReactor.h"

class CFxEditorReactorImpl : public CFxEditorReactor
{
public:
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override;
  // How many times the translations were installed (for the tests).
  int TranslationLoads() const { return m_translationLoads; }

private:
  int m_translationLoads = 0;
};
