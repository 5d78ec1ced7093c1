#pragma once
// CFxUIWindowLayout: the arrangement of the main window kept from one run to the next and
// across the switch between the start-up menu and the drawing state: the window's geometry,
// the Qt state of its docks and tool-bar areas, and each dock widget's own state (shown, a
// window of its own, place, size, on top; what a dock in the top-level mode, a window of its
// own, keeps of itself). Stored in the current profile's settings group "window", with one
// state per main customisation file and the last one as default.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

class CFxSettings;
class QMainWindow;
class QWidget;

class CFxUIWindowLayout
{
public:
  bool IsGeometryEmpty() const { return m_geometry.isEmpty(); }
  const QByteArray& GetState() const { return m_state; }
  const QByteArray& GetGeometry() const { return m_geometry; }
  // The object names of the tool bars that floated when the state was taken (kept with it).
  const QStringList& GetFloatingToolbars() const { return m_floating; }

  // Takes the geometry (and, with the dock layout wanted, the dock layout) of the window.
  void StoreWindowLayout(QMainWindow* window, bool withDocks);
  // Gives the dock layout and the geometry back to the window.
  void RestoreWindowLayout(QMainWindow* window);
  // Takes the floating tool bars and, only from a window that is shown, the main window's and
  // every dock widget's state.
  void StoreDockLayout(QMainWindow* window);
  // Gives the main window's state back, then each dock widget the state kept under its name.
  void RestoreDockLayout(QMainWindow* window);
  // The dock widget's own states by object name.
  const std::map<QString, QByteArray>& GetDockStates() const { return m_docks; }
  bool HasDockState(const QString& objectName) const { return m_docks.count(objectName) > 0; }
  // Gives the dock widget the state kept under its object name; false when none is kept or the
  // dock refuses it (a widget that is no dock widget of the program's among them).
  bool RestoreDockState(QWidget* dock) const;

  // Writes the geometry and the state, the state also under the group of the main file.
  void StoreSettings(CFxSettings* settings, const QString& menuFile) const;
  // The state alone: written under the main file's group (when one is named) and as the
  // general default; read from the main file's group, else the default.
  void StoreBytes(CFxSettings* settings, const QString& menuFile) const;
  void LoadBytes(const CFxSettings* settings, const QString& menuFile);
  // Reads them back; missing or empty bytes leave what is held. The state of the main file
  // is preferred to the general one.
  void LoadSettings(const CFxSettings* settings, const QString& menuFile);
  // The settings group of a main customisation file: "window/" and the path in a form
  // without group separators and of one letter case.
  static QString FileGroup(const QString& menuFile);

private:
  QByteArray m_state;
  std::map<QString, QByteArray> m_docks;
  QStringList m_floating;
  QByteArray m_geometry;
};
