/*
 * Sends main-window and save events to the reactors registered with an editor, and copies reactor
 * lists between editors. The list belongs to the base class; each fire method wraps its event in a
 * lambda for one shared loop.
 */
#include "CFxEditor.h"
#include "CFxEditorReactor.h"
#include "OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(CFxEditor, OdEditorImpl)

void CFxEditor::CopyFrom(const OdEditorImpl* editor)
{
  copyReactorsFrom(editor);
}

void CFxEditor::CopyTo(OdEditorImpl* editor) const
{
  if (editor)
    editor->copyReactorsFrom(this);
}

void CFxEditor::Clear()
{
  removeAllReactors();
}

namespace {
// Calls f for each program editor reactor of the snapshot still registered when its turn
// comes (a reactor may remove another while it is notified).
template <class F>
void fireMainFrameEvent(const CFxEditor& editor, F f)
{
  // Iterating over a copy keeps the loop valid when a callback changes the list; a reactor added
  // meanwhile waits for the next event.
  const OdArray<OdRxEventReactorPtr> snapshot = editor.reactors();
  for (const OdRxEventReactorPtr& r : snapshot) {
    bool registered = false;
    for (const OdRxEventReactorPtr& cur : editor.reactors())
      if (cur.get() == r.get()) {
        registered = true;
        break;
      }
    if (!registered)
      continue;
    // The cast gives null for reactors of other classes, which are skipped.
    CFxEditorReactorPtr reactor = CFxEditorReactor::cast(r.get());
    if (!reactor.isNull())
      f(reactor.get());
  }
}
} // namespace

void CFxEditor::fire_mainFrameCreated(QWidget* mainWindow)
{
  fireMainFrameEvent(*this, [mainWindow](CFxEditorReactor* r) { r->mainFrameCreated(mainWindow); });
}

void CFxEditor::fire_mainFrameDestroyed(QWidget* mainWindow)
{
  fireMainFrameEvent(*this, [mainWindow](CFxEditorReactor* r) { r->mainFrameDestroyed(mainWindow); });
}

void CFxEditor::fire_beginSaveEx(OdDbDatabase* db, const OdString& path, int fileType, int version)
{
  // Capturing by reference is enough, as every call runs before this returns.
  fireMainFrameEvent(*this, [&](CFxEditorReactor* r) { r->beginSaveEx(db, path, fileType, version); });
}
