#pragma once
// CFxOptionToolBar: the keywords of the prompt that waits in the active drawing as buttons;
// a click answers the prompt with the keyword. Without keywords it shows "No command options
// available" (docked) or hides its floating window (pop-up mode, before it is placed in a
// dock). The command window refreshes it after each output, which is when a prompt shows.
#include <QToolBar>

class CFxDockWidgetImpl;
class QLabel;

class CFxOptionToolBar : public QToolBar
{
  Q_OBJECT
public:
  explicit CFxOptionToolBar(QWidget* parent = nullptr);
  // Docked mode: the tool bar lives in the dock, one row high.
  void PlaceInDock(CFxDockWidgetImpl* dock);
  // Fills the buttons again from the prompt that waits.
  void UpdateOptions();
  bool IsPopup() const { return m_popup; }
  QLabel* GetNoOptionsLabel() const { return m_noOptions; }

public slots:
  void OnTopLevelChanged(bool floating);
  void OnLocationChanged(Qt::DockWidgetArea area);

protected:
  void showEvent(QShowEvent* event) override;

private:
  // The program's dock around the tool bar, or null.
  CFxDockWidgetImpl* Dock() const { return m_dock; }
  int LabelWidth() const;

  QLabel* m_noOptions = nullptr;
  CFxDockWidgetImpl* m_dock = nullptr;
  int m_dockHeight = 0;
  int m_leftMargin = 10;
  bool m_popup = true;
};
