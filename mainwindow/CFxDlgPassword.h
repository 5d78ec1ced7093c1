#pragma once
// CFxDlgPassword: asks for the password of a drawing being opened. The password is handed over
// as typed: the encryption service keys on it exactly, so it is not changed to upper case. Like
// the other small dialogs it keeps its place and size in the profile (CFxDialog).
#include "CFxDialog.h"

class QLabel;
class QLineEdit;

class CFxDlgPassword : public CFxDialog
{
  Q_OBJECT
public:
  CFxDlgPassword(const QString& drawingName, QWidget* parent);
  QString GetPassword() const;
  QLineEdit* GetPasswordEdit() const { return m_password; }

private:
  QLabel* m_drawingName = nullptr;
  QLineEdit* m_password = nullptr;
};
