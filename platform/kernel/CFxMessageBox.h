#pragma once
// CFxMessageBox: the kernel's modal message box, a QMessageBox whose static helpers build a
// CFxMessageBox so that every box of the program goes through this class. Its text is plain
// text, never markup; bidirectional controls are left out, and a text longer than a screen
// shows its first lines, the whole text being in the box's details.
#include <QMessageBox>
#include <functional>

class CFxMessageBox : public QMessageBox
{
  Q_OBJECT

public:
  static constexpr int kMaxShownLines = 30;
  static constexpr int kMaxShownCharacters = 3000;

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

  // The text as the box shows it; whole gets the full text when it was cut, else nothing.
  static QString Shown(const QString& text, QString* whole = nullptr);

  // Tests answer boxes without showing them: while a hook is set, exec hands it the box and
  // presses the button it gives back (a null button closes the box as Escape does).
  using AnswerHook = std::function<QAbstractButton*(CFxMessageBox& box)>;
  static void SetAnswerHook(AnswerHook hook);
  int exec() override;

private:
  static StandardButton run(Icon icon, QWidget* parent, const QString& title, const QString& text,
                             StandardButtons buttons, StandardButton defaultButton);
};
