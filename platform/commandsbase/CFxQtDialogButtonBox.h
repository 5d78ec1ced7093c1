#pragma once
// CFxQtDialogButtonBox: the button box of the program's small dialogs, a QDialogButtonBox whose
// buttons never take the Enter key away from the dialog's default button.
#include <QDialogButtonBox>

class CFxQtDialogButtonBox : public QDialogButtonBox
{
  Q_OBJECT

public:
  explicit CFxQtDialogButtonBox(QWidget* parent = nullptr);
  CFxQtDialogButtonBox(StandardButtons buttons, Qt::Orientation orientation, QWidget* parent = nullptr);
};
