#pragma once
// CFxTempOverrideKey: a shortcut that sends a temporary override key's key-down macro to the
// active drawing as a menu macro. Nothing installs one: holding an override key runs nothing
// (a shortcut sees the key go down, never come up).
#include <QShortcut>

class CFxTempOverrideKey : public QShortcut
{
  Q_OBJECT
public:
  CFxTempOverrideKey(const QKeySequence& key, QString macro, QWidget* host);
  // Sends the macro when a drawing is active and the macro is not empty; false otherwise.
  bool OnShortcut();

private:
  QString m_macro;
};
