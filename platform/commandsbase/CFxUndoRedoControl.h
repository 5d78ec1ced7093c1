#pragma once
// CFxUndoRedoControl: the tool-bar action of undo or redo. It follows the active drawing: it is
// enabled only while a drawing is active, no command runs in it and the drawing has something
// to undo (redo). Whoever makes it connects what it runs to its triggered signal.
#include "CFxUIControl.h"

#include <QAction>

class CFxUndoRedoControl : public QAction, public CFxUIControl
{
public:
  CFxUndoRedoControl(QObject* parent, bool redo);

  bool IsRedo() const { return m_redo; }
  // Whether undo (redo) can run now in the active drawing.
  static bool CanRun(bool redo);

  void SetEnabled(bool enabled) override { setEnabled(enabled); }
  QObject* GetQObject() override { return this; }
  void Update() override;
  void UpdateInternal() override;

private:
  bool m_redo;
};
