#pragma once
// The tool-bar controls of the action macros and of in-place reference editing.
// CFxQtMacroComboBox lists the macros of the macro folder and holds the one chosen, which the
// run and delete buttons act on. CFxComponentMacroControl is one of the macro buttons: 0 record
// and 1 stop (each enabled as the active drawing's recorder allows; whoever makes it connects
// what it runs), 2 run and 4 delete the macro chosen in the box (delete asks first), 3 the
// macro editor, which is not there (always disabled). CFxComponentControl is a button of
// in-place reference editing (actions 0 to 5), which is not there either: always disabled.
#include "CFxUIControl.h"

#include <QAction>
#include <QComboBox>

class CFxQtMacroComboBox : public QComboBox, public CFxUIControl
{
  Q_OBJECT
public:
  CFxQtMacroComboBox(QWidget* parent, CFxDatabase* db, bool watchIds, bool disabledOnCommand);

  void SetEnabled(bool enabled) override { setEnabled(enabled); }
  QObject* GetQObject() override { return this; }
  // Lists the macros again, keeping the one chosen while it exists.
  void Update() override;
  // The macro chosen in any macro box (empty when none).
  static QString CurrentMacro();
  static void SetCurrentMacro(const QString& name);

protected:
  void paintEvent(QPaintEvent* e) override;
  void showPopup() override;
};

class CFxComponentMacroControl : public QAction, public CFxUIControl
{
  Q_OBJECT
public:
  enum Action { Record = 0, Stop = 1, Run = 2, Editor = 3, Delete = 4 };
  CFxComponentMacroControl(QObject* parent, int action);

  int GetAction() const { return m_action; }
  void SetEnabled(bool enabled) override { setEnabled(enabled); }
  QObject* GetQObject() override { return this; }
  void Update() override;
  void UpdateInternal() override { Update(); }
  // Whether the action can run now.
  bool CanRun() const;

private:
  void RunChosenMacro();
  int m_action;
};

class CFxComponentControl : public QAction, public CFxUIControl
{
  Q_OBJECT
public:
  CFxComponentControl(QObject* parent, int action);
  int GetAction() const { return m_action; }
  void SetEnabled(bool) override { setEnabled(false); }
  QObject* GetQObject() override { return this; }
  void Update() override { setEnabled(false); }
  void UpdateInternal() override { setEnabled(false); }

private:
  int m_action;
};
