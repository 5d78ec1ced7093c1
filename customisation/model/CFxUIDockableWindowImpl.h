#pragma once
// CFxUIDockableWindowImpl: a workspace's record of one dockable window of the main window,
// keyed by the dock widget's object name: whether it is shown, the areas it may dock in (1
// left, 2 right, 4 top, 8 bottom, 16 floating), its area and whether it docks at all. The
// dock widget it is bound to is watched, so a dock deleted meanwhile leaves it unbound.
#include "CFxUIItems.h"
#include <QDomElement>
#include <QPointer>
#include <QWidget>

class CFxUIDockableWindowImpl : public CFxUIDockableWindow
{
public:
  // An entry for an object name, bound to the main window's dock of that name when there is
  // one: all areas, floating, dockable and shown.
  explicit CFxUIDockableWindowImpl(const QString& objectName);
  // An entry made from a dock: its allowed areas, floating, dockable, its visibility.
  static CFxUIDockableWindowImpl* FromDock(QWidget* dock);

  bool IsVisible() const { return m_visible; }
  void SetVisible(bool on) { m_visible = on; }
  int GetAvailableOrientations() const { return m_available; }
  void SetAvailableOrientations(int value) { m_available = value; }
  int GetOrientation() const { return m_orientation; }
  // Stores the value when it has a bit in common with the available orientations.
  bool SetOrientation(int value);
  bool IsDockable() const { return m_dockable; }
  void SetDockable(bool on) { m_dockable = on; }
  const QString& GetName() const { return m_name; }
  const QString& GetObjectName() const { return m_objectName; }

  QWidget* GetDockWidget() const { return m_dock; }
  void SetDockWidget(QWidget* dock) { m_dock = dock; }
  // Binds the main window's dock of that object name, whose title becomes the name.
  void BindDockWidget(const QString& objectName);
  // Takes the bound dock's current visibility.
  void UpdateVisibility();
  // Shows or hides the bound dock and limits it to the available areas.
  void ApplyPlacement() const;

  void ReadXml(const QDomElement& element);
  void WriteXml(QDomElement& parent) const;
  // A change record: "name", "available_orientations", "orientation", "dockable", "visible"
  // where they differ from the base entry; true when it wrote any.
  bool WriteChanges(QDomElement& record, const CFxUIDockableWindowImpl& base) const;
  void ApplyChanges(const QDomElement& record);

  // Shows or hides a dock; while its main window is hidden the dock is marked to show with it.
  static void SetDockVisible(QWidget* dock, bool visible);
  // The main window's dock widgets, in child order.
  static QList<QWidget*> MainWindowDocks();

private:
  QPointer<QWidget> m_dock;
  QString m_name;
  QString m_objectName;
  int m_available = 31;
  int m_orientation = 16;
  bool m_dockable = true;
  bool m_visible = true;
};
