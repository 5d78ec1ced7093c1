#pragma once
// CFxToolbarAction: the menu entry that shows or hides the tool bars of the start-up menu (the
// entry of the definition "ID_TOOLBAR"). It only works while no drawing is open: the menu that
// holds it is filled anew at each showing and connects it then or not.
#include <QAction>

class CFxUIImpl;

class CFxToolbarAction : public QAction
{
  Q_OBJECT
public:
  CFxToolbarAction(CFxUIImpl* manager, const QString& text, const QString& toolTip, QObject* parent = nullptr);

public slots:
  // Every start-up tool bar that is realised is shown (checked) or hidden, and its item keeps it.
  void OnTriggered(bool checked);

private:
  CFxUIImpl* m_manager;
};
