#include "CFxShortcut.h"

#include "CFxUIContextImpl.h"
#include "model/CFxUIAcceleratorImpl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "CFxDocument.h"
#include "NOTE_EDITOR_COMMAND_SETTINGS_CLS.h"

CFxShortcut::CFxShortcut(CFxUIAcceleratorImpl* accelerator, QWidget* host)
    : QShortcut(accelerator->GetKeySequence(), host), m_accelerator(accelerator)
{
  setObjectName(accelerator->GetKeySequence().toString(QKeySequence::PortableText));
  setContext(Qt::WindowShortcut);
  connect(this, &QShortcut::activated, this, &CFxShortcut::Run);
  connect(this, &QShortcut::activatedAmbiguously, this, &CFxShortcut::Run);
}

namespace {
// The character a key types, as a keyboard event carries it: none with Ctrl, Alt or Meta.
QString TextOf(QKeyCombination combination)
{
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  const int key = int(combination.key());
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || key < Qt::Key_Space || key > 0xff)
    return QString();
  const QChar c(key);
  return QString(modifiers & Qt::ShiftModifier ? c.toUpper() : c.toLower());
}
} // namespace

bool CFxShortcut::Run()
{
  // While a note is edited in place the key is the editor's: it goes to the drawing's view,
  // whose wait hands it to the editor.
  if (CFxDocument* document = CFxUIContextImpl::ActiveDocument())
    if (NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(document)) {
      if (QWidget* view = document->GetViewWidget())
        for (int i = 0; i < key().count(); ++i) {
          const QKeyCombination combination = key()[i];
          QKeyEvent press(QEvent::KeyPress, int(combination.key()), combination.keyboardModifiers(),
                          TextOf(combination));
          QCoreApplication::sendEvent(view, &press);
        }
      return false;
    }
  return CFxUIContextImpl::RunThroughContext(m_accelerator->GetDefinition());
}
