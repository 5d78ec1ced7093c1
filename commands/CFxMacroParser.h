#pragma once
// CFxMacroParser: runs menu macros, the command strings of menus, shortcut keys, the status
// bar and every string sent as something other than command input. Control tokens act here
// ("^C" cancels, "^M" and "\" give no value, ";" a blank, "*" repeats, other caret codes
// switch drafting modes); a macro that begins with "$M" is first evaluated as DIESEL; "$P"
// tokens show or assign popup menus; everything else goes to the command parser. MENUECHO's
// bit of value 1, which "^P" flips, is put back when the macro ends.
#include "CFxCommandParser.h"

class CFxMacroParser : public CFxCommandParser
{
public:
  CFxMacroParser(CFxDocument* document, OdResBufPtr input);
  ~CFxMacroParser() override;

  bool PrepareStringToParse(CFxString& text) override;
  CFxString NextToken(QStringView text, OdResBufPtr& token, int& consumed) override;
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override;

  virtual void ShowPopupMenu(const CFxString& text);
  virtual void ToggleSnap();
  virtual void OnCancel() {}
  virtual void ToggleUcsDetect();
  virtual void ToggleIsoPair();
  virtual void ToggleGrid();
  virtual void ToggleOrtho();
  virtual void ToggleMenuEcho();
  virtual void OnCtrlQ() {}
  virtual void ToggleTablet();
  virtual void NextViewport();
  virtual void OnCtrlZ() {}
  virtual void ProcessCommandToken(const OdResBufPtr& token, OdResBufPtr& result);

private:
  bool m_menuEchoBit = false;
};
