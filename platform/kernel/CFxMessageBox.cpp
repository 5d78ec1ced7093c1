#include "CFxMessageBox.h"

CFxMessageBox::CFxMessageBox(QWidget* parent) : QMessageBox(parent) {}

CFxMessageBox::CFxMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                             QWidget* parent, Qt::WindowFlags flags)
  : QMessageBox(icon, title, text, buttons, parent, flags)
{
}

QMessageBox::StandardButton CFxMessageBox::run(Icon icon, QWidget* parent, const QString& title,
                                                const QString& text, StandardButtons buttons,
                                                StandardButton defaultButton)
{
  CFxMessageBox box(icon, title, text, buttons, parent);
  if (defaultButton != NoButton)
    box.setDefaultButton(defaultButton);
  const int result = box.exec();
  // A box closed without a button (Escape with no cancel button, window closed) answers with
  // its escape button when it has one, else NoButton.
  if (QAbstractButton* clicked = box.clickedButton())
    return box.standardButton(clicked);
  return result == -1 ? NoButton : StandardButton(result);
}

QMessageBox::StandardButton CFxMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                                    StandardButtons buttons, StandardButton defaultButton)
{
  return run(Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CFxMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                                                   StandardButtons buttons, StandardButton defaultButton)
{
  return run(Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CFxMessageBox::information(QWidget* parent, const QString& title,
                                                       const QString& text, StandardButtons buttons,
                                                       StandardButton defaultButton)
{
  return run(Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CFxMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                                    StandardButtons buttons, StandardButton defaultButton)
{
  return run(Question, parent, title, text, buttons, defaultButton);
}
