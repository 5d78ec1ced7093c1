#pragma once
// CFxMessageBox: the kernel's modal message box, a QMessageBox whose static helpers build a
// CFxMessageBox so that every box of the program goes through this class.
#include <QMessageBox>

class CFxMessageBox : public QMessageBox
{
  Q_OBJECT

public:
  explicit CFxMessageBox(QWidget* parent = nullptr);
  CFxMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons = NoButton,
                QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  static StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                 StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
  static StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
  static StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                    StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
  static StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                 StandardButtons buttons = StandardButtons(Yes | No),
                                 StandardButton defaultButton = NoButton);

private:
  static StandardButton run(Icon icon, QWidget* parent, const QString& title, const QString& text,
                             StandardButtons buttons, StandardButton defaultButton);
};
