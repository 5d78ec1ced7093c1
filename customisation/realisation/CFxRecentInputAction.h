#pragma once
// CFxRecentInputAction: one value of the "Recent Input" submenu of a context menu. Triggering
// it types the value and a blank on the command line, which answers the prompt that waits as if
// the user had typed it.
#include <QAction>

class CFxRecentInputAction : public QAction
{
  Q_OBJECT
public:
  // Made without a parent: the menu that receives it owns it.
  explicit CFxRecentInputAction(const QString& value);
  const QString& GetValue() const { return m_value; }

public slots:
  void OnTriggered(bool checked);

private:
  QString m_value;
};
