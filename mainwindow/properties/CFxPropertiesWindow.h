#pragma once
// CFxPropertiesWindow: the properties palette in the main window's dock "PropertyWindow". It
// shows the properties of the active drawing's pickfirst set by category (or those of the
// active viewport when nothing is selected), with the common value of all shown entities, and
// applies an edited value to all of them as one undo step. It knows no entity class: every
// row comes from the property protocol (CFxPropertyBase) of the properties module.
//
// Refresh cycle: a change only invalidates the palette (CFxUIControl); the next paint of an
// invalid palette posts an update event (1268) to itself, and the rows are rebuilt from the
// event queue, so a hidden palette is never rebuilt. While a command runs the rows, the class
// list, select entities and the PICKADD toggle are disabled; quick select stays usable.
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "CFxPropertiesPalette.h"
#include "CFxUIControl.h"
#include "CFxVariant.h"
#include "OdDbObjectId.h"
#include "PropertiesWindowForm.h"

class CFxPropertyDescription;
class PropertyCollection;
class QGroupBox;
class QMenu;
class OdRxClass;

// The update the palette posts to itself when it is painted out of date.
class CFxPropertiesUpdateEvent : public QEvent
{
public:
  static constexpr QEvent::Type kType = QEvent::Type(1268);
  CFxPropertiesUpdateEvent() : QEvent(kType) {}
};

class CFxPropertiesWindow : public QWidget, public CFxUIControl, public CFxPropertiesPalette
{
  Q_OBJECT
public:
  explicit CFxPropertiesWindow(QWidget* parent = nullptr);
  ~CFxPropertiesWindow() override;

  // Wide enough for a label and its value side by side: the dock starts at this width.
  QSize sizeHint() const override { return QSize(320, 561); }

  // CFxPropertiesPalette.
  void Refresh() override;
  void UpdatePickAddButton() override;

  // CFxUIControl.
  void SetEnabled(bool enabled) override;
  QObject* GetQObject() override { return this; }
  void Update() override;
  void UpdateInternal() override;
  void ValueModified() override;
  void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;

  // Marks the vertex of a polyline (or fit point of a spline) in the drawing: a record on the
  // drawing's "VERTEXMARKER" history stack, which the view draws. Nothing for other classes.
  void MarkVertex(OdDbObjectPtr object, int index);

  // Rows and values.
  void BuildRows(const OdRxClass* cls, const std::vector<OdDbObjectId>& ids);
  void ShowValue(QWidget* editor, const CFxPropertyDescription* description, const std::vector<OdDbObjectId>& ids,
                 const CFxVariant& value);
  void ShowVertexValue(int index, const QString& guid);
  void UpdateViewRows(const OdDbObject* object);
  QWidget* FindEditor(const QString& name) const;

  // Editors: the widget class of a property's editor (null: none) and the editor itself.
  static const QMetaObject* ChooseEditorType(const CFxPropertyDescription* description, const CFxVariant& value);
  QWidget* CreateEditor(const QMetaObject* type, const CFxPropertyDescription* description);
  // Text typed into a line edit as a value of the property; empty when it is none.
  CFxVariant ConvertText(const QString& text, const CFxPropertyDescription* description) const;
  // The text of a value in a line edit (the drawing's units; 2π by AUNITS).
  QString ValueText(const CFxPropertyDescription* description, const CFxVariant& value) const;

  // What the palette shows.
  const std::vector<OdDbObjectId>& ShownIds() const { return m_shownIds; }
  QComboBox* ClassList() const { return m_form.comboBox; }
  QToolButton* PickAddButton() const { return m_form.tbPICKADD; }
  QToolButton* SelectButton() const { return m_form.tbSelect; }
  QToolButton* SmartSelectButton() const { return m_form.tbSmartSelect; }
  QScrollArea* RowsArea() const { return m_form.frame_properties; }
  const std::vector<QGroupBox*>& CategoryBoxes() const { return m_categoryBoxes; }
  // The number of rebuilds of the rows so far.
  int BuildCount() const { return m_buildCount; }

public slots:
  void ClassNameChanged(int index);
  void LineEditChanged();
  void ComboBoxChanged(int index);
  void onSmartSelectClicked();
  void OnContextMenuRequested(const QPoint& pos);
  void OnAction();
  void OnSelectPressed();
  void OnPICKADDPressed();
  // A field's edit ended with Enter: the keyboard goes back to the command line, where the
  // drafter types the next command.
  void ReturnKeyboardToCommandLine();

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A main window made narrower takes the docked palette down to a third of its width (never
  // below what the palette needs), so that the drawing keeps most of the window.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int DisplayMode() const;
  void SendCommand(const QString& command);
  // Shows no rows and no class (there is no drawing to show).
  void ClearRows();

  PropertiesWindowForm m_form;
  QPointer<QWidget> m_content;
  QPalette m_editablePalette;
  QPalette m_readOnlyPalette;
  std::vector<QGroupBox*> m_categoryBoxes;
  std::vector<OdDbObjectId> m_shownIds;
  std::unique_ptr<PropertyCollection> m_collection;
  bool m_wholeSelection = true;
  bool m_updatePosted = false;
  bool m_widened = false;
  int m_buildCount = 0;
};

// The text elided in the middle to the widget's width.
QString ElideToWidth(const QWidget* widget, const QString& text);
