#pragma once
// CFxUIImpl: the customisation manager. The customisation files are not read yet: there are
// no groups, no saved window layout and nothing to realise on the main window, so every
// operation below leaves the window as it is. It is a document-manager reactor from start-up
// to shutdown.
#include "CFxDocumentManagerReactor.h"
#include "CFxUI.h"

class QMenuBar;
class QWidget;

class CFxUIImpl : public CFxUI, public CFxDocumentManagerReactor
{
public:
  bool IsWindowGeometryEmpty() const override { return true; }

  void LoadStartupMenu() {}
  void FillMenuBar(QMenuBar*) {}
  void RealizeGroups(QWidget*) {}
  void SetLayoutMode(bool) {}
  void RestoreWindowLayout() {}
  void StoreWindowLayout() {}
  void SaveGroupsAndWorkspaces() {}
  void ReleaseGroups() {}
};
