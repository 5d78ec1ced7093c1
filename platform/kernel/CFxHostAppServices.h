#pragma once
// CFxHostAppServices: the kernel's side of the host services. It adds to the engine's host
// services what the program's code asks of them: the font-substitution look-up, the hooks that
// map a variable's name to its settings key, and the print of one audit line. The program
// implements it (CFxHostAppServicesImpl), which also holds the application-level variables.
#include "CFxHtmlText.h"
#include "CFxString.h"
#include "OdDbHostAppServices.h"

class OdAuditInfo;

class CFxHostAppServices : public OdDbHostAppServices2
{
public:
  // The substitute recorded for a font (upper-cased name); with engineFallbacks, the engine's
  // own preferable font of type TrueType, SHX or big font when nothing is recorded. True when
  // found (the substitute may be empty: no substitute is used for that font).
  virtual bool LookupFontSubstitution(const CFxString& fontName, CFxString& substitute,
                                      bool engineFallbacks) = 0;

  // Hooks from a variable's name to its settings key and back.
  virtual bool CanMapName(const CFxString& name, const CFxString& group) = 0;
  virtual CFxString MapName(const CFxString& name) = 0;
  virtual CFxString MapVariableName(const CFxString& name) = 0;
  virtual CFxString UnmapName(const CFxString& key) = 0;

  // Prints one line of an audit report on the command line (audit info and destination are
  // not used).
  virtual void PrintAuditLine(OdAuditInfo* auditInfo, const OdString& line, int printDest) = 0;

  // Keeps the last line the command line showed in LASTPROMPT, which users can only read. This
  // base keeps no variables and does nothing.
  virtual void SetLastPrompt(const CFxString& line) { (void)line; }

  // The most characters LASTPROMPT holds.
  static constexpr int kLastPromptLimit = 32767;
  // The same for a line of the command window as it stands there (rich text): LASTPROMPT
  // becomes the line as shown (CFxHtmlText::ShownText), at most kLastPromptLimit characters.
  // This base works the text out at once; the program's host services when the variable is
  // read, since a script shows several lines a command and reads the variable seldom.
  virtual void SetLastPromptLine(const QString& line)
  {
    SetLastPrompt(CFxString(CFxHtmlText::ShownText(line).left(kLastPromptLimit)));
  }

  // KDTEMPLATE: the template last used for a new document made from the add-on interface.
  const OdString& getKDTEMPLATE() const { return m_kdTemplate; }
  void setKDTEMPLATE(const OdString& path) { m_kdTemplate = path; }

private:
  OdString m_kdTemplate;
};
