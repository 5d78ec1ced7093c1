#pragma once
// CFxMessageBoxMapping: Windows message-box flags to the buttons, default button and icon of a
// Qt message box, and the pressed button back to the Windows button identifier.
#include <QMessageBox>

class CFxMessageBoxMapping
{
public:
  struct Layout {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
  };
  // From the type's low four bits (buttons) and the next four (icon).
  static Layout FromType(unsigned type);
  // The Windows identifier of the pressed button: OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5,
  // Yes and Save 6, No and Discard 7; anything else 1.
  static int ResultOf(int pressedButton);
};
