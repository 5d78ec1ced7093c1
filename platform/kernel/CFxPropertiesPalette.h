#pragma once
// CFxPropertiesPalette: the main window's properties palette as the input subsystem reaches it
// (through CFxMainFrame::GetPropertiesPalette).
class CFxPropertiesPalette
{
public:
  // Rebuilds the rows now (a starting command emptied the pickfirst set).
  virtual void Refresh() = 0;
  // Shows the PICKADD variable on its button.
  virtual void UpdatePickAddButton() = 0;

protected:
  ~CFxPropertiesPalette() = default;
};
