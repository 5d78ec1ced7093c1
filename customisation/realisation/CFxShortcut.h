#pragma once
// CFxShortcut: the keyboard shortcut of one accelerator on one window. It asks its
// accelerator for the definition when pressed, so a definition set later is the one that
// runs; the shortcut table deletes it before its accelerator goes.
#include <QShortcut>

class CFxUIAcceleratorImpl;

class CFxShortcut : public QShortcut
{
  Q_OBJECT
public:
  CFxShortcut(CFxUIAcceleratorImpl* accelerator, QWidget* host);
  CFxUIAcceleratorImpl* GetAccelerator() const { return m_accelerator; }
  // Runs the accelerator's definition; false when nothing ran.
  bool Run();

private:
  CFxUIAcceleratorImpl* m_accelerator;
};
