#pragma once
// CFxUserInterfaceLock: disables the user interface during long operations. Calls nest: only
// the first disable and the matching last enable switch the docks (the command window's only
// when asked), the tool bars, the menu bar and the active drawing's window; an enable without
// a disable leaves the depth at 0. While disabled, closing the main window is refused.
#include <QObject>
#include <QPointer>

class QWidget;

class CFxUserInterfaceLock : public QObject
{
public:
  static CFxUserInterfaceLock& instance();

  void Set(bool disable, bool includeCommandWindow, QWidget* mainWindow, QWidget* documentWindow);
  int Depth() const { return m_depth; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Switch(bool disable, bool includeCommandWindow, QWidget* mainWindow, QWidget* documentWindow);

  int m_depth = 0;
  QPointer<QWidget> m_watched;
};
