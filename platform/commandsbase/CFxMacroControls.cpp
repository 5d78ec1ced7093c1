/*
 * Keeps one chosen macro name for the whole program, which the macro boxes set and the run and
 * delete actions read. The controls work out their state anew in Update and mark themselves valid.
 * The macro manager is asked for at each use, and all code here copes with its absence.
 */
#include "CFxMacroControls.h"

#include "CFxActionMacro.h"
#include "CFxActionMacroManager.h"
#include "CFxActionRecorder.h"
#include "CFxDocument.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPaintEvent>

namespace {
// A name rather than a pointer, so it cannot dangle when the macro is deleted elsewhere.
QString g_currentMacro;

CFxActionMacroManager* Macros()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetActionMacroManager() : nullptr;
}

CFxActionRecorder* ActiveRecorder()
{
  CFxDocument* document = CFxUIControl::ActiveDocument();
  return document ? document->GetActionRecorder() : nullptr;
}

bool MacroExists(const QString& name)
{
  CFxActionMacroManager* macros = Macros();
  return macros && !name.isEmpty() && macros->FindMacro(CFxString(name));
}
} // namespace

CFxQtMacroComboBox::CFxQtMacroComboBox(QWidget* parent, CFxDatabase* db, bool watchIds, bool disabledOnCommand)
    : QComboBox(parent), CFxUIControl(db, watchIds)
{
  SetDisabledOnCommand(disabledOnCommand);
  // The macros listed depend on no variable.
  HearSysVars(QStringList());
  // The activated signal comes only from a choice by the user, so refilling the list in Update
  // does not change the chosen macro.
  connect(this, &QComboBox::activated, this, [this](int index) { SetCurrentMacro(itemText(index)); });
  Update();
}

// A name whose macro is gone reads as empty but stays stored, so the choice returns if a macro of
// that name appears again.
QString CFxQtMacroComboBox::CurrentMacro() { return MacroExists(g_currentMacro) ? g_currentMacro : QString(); }

void CFxQtMacroComboBox::SetCurrentMacro(const QString& name) { g_currentMacro = name; }

void CFxQtMacroComboBox::Update()
{
  QStringList names;
  if (CFxActionMacroManager* macros = Macros())
    for (unsigned i = 0; i < macros->GetMacroCount(); ++i)
      if (CFxActionMacro* macro = macros->GetMacro(i))
        names << macro->GetName().toQString();
  // Clearing and filling would otherwise report index changes to listeners; the blocker holds
  // until the function returns.
  const QSignalBlocker block(this);
  clear();
  addItems(names);
  const QString chosen = CurrentMacro();
  // This match ignores case; index -1 shows the box with nothing selected.
  setCurrentIndex(chosen.isEmpty() ? -1 : findText(chosen, Qt::MatchFixedString));
  SetValid(true);
}

void CFxQtMacroComboBox::paintEvent(QPaintEvent* e)
{
  // An invalidated box refreshes when it is next painted, before the base class draws the old
  // entries.
  if (!IsValid())
    Update();
  QComboBox::paintEvent(e);
}

void CFxQtMacroComboBox::showPopup()
{
  // Macros come and go with commands: the list is made anew each time it opens.
  Update();
  QComboBox::showPopup();
}

CFxComponentMacroControl::CFxComponentMacroControl(QObject* parent, int action)
    : QAction(parent), CFxUIControl(nullptr, false), m_action(action)
{
  SetDisabledOnCommand(true);
  // Its state follows the recording and the command running, never a variable.
  HearSysVars(QStringList());
  // Record and Stop get no connection here, so triggering them does nothing until their maker adds
  // one.
  if (m_action == Run || m_action == Delete)
    connect(this, &QAction::triggered, this, &CFxComponentMacroControl::RunChosenMacro);
  Update();
}

// Every action needs an active document with no command running. Beyond that, Record needs an idle
// recorder, Stop a running one, and Run and Delete a chosen macro while nothing is recorded. Other
// action numbers are refused.
bool CFxComponentMacroControl::CanRun() const
{
  CFxDocument* document = ActiveDocument();
  if (!document || document->IsCommandActive())
    return false;
  CFxActionRecorder* recorder = document->GetActionRecorder();
  const bool recording = recorder && recorder->IsRecording();
  switch (m_action) {
  case Record: return recorder && !recording;
  case Stop: return recording;
  case Run:
  case Delete: return !recording && !CFxQtMacroComboBox::CurrentMacro().isEmpty();
  default: return false;
  }
}

void CFxComponentMacroControl::Update()
{
  setEnabled(CanRun());
  SetValid(true);
}

void CFxComponentMacroControl::RunChosenMacro()
{
  const QString name = CFxQtMacroComboBox::CurrentMacro();
  CFxActionMacroManager* macros = Macros();
  // Asked again here because the enabled state dates from the last Update, and a command or
  // recording may have begun since.
  if (!macros || name.isEmpty() || !CanRun())
    return;
  if (m_action == Run) {
    macros->PlayMacro(CFxString(name));
    return;
  }
  const QString title = QCoreApplication::translate("CFxComponentMacroControl", "Delete Macro");
  const QString question =
      QCoreApplication::translate("CFxComponentMacroControl", "Delete the macro \"%1\" and its file?").arg(name);
  if (QMessageBox::question(nullptr, title, question) != QMessageBox::Yes)
    return;
  macros->DeleteMacro(CFxString(name));
  // Forgetting the name keeps a later macro of the same name from being chosen unasked.
  CFxQtMacroComboBox::SetCurrentMacro(QString());
}

CFxComponentControl::CFxComponentControl(QObject* parent, int action)
    : QAction(parent), CFxUIControl(nullptr, false), m_action(action)
{
  SetDisabledOnCommand(true);
  HearSysVars(QStringList());
  setEnabled(false);
}
