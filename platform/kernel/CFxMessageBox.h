#pragma once
// CFxMessageBox: the kernel's modal message box, a QMessageBox whose static helpers build a
// CFxMessageBox so that every box of the program goes through this class. Its text is plain
// text, never markup; bidirectional controls are left out, and a text longer than a screen
// shows its first lines, the whole text being in the box's details.
#include <QMessageBox>
#include <QStringList>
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

  // While a caller that no one at the screen answers for is served (an automation client's
  // call), no box is shown: each is closed as Escape would close it (by its Cancel or No
  // button, or its only button) and its text kept, so that the caller can be told why its
  // request failed. Scopes nest; the innermost keeps the texts.
  class Unattended
  {
  public:
    Unattended();
    ~Unattended();
    Unattended(const Unattended&) = delete;
    Unattended& operator=(const Unattended&) = delete;
    // The texts of the boxes closed, as they would have been shown (bounded), in order; at
    // most kMaxKept of them.
    const QStringList& Texts() const { return m_texts; }
    static constexpr int kMaxKept = 8;
    // Whether a box shown now would be closed so (a scope is open and no test hook answers).
    static bool Active();
    // Other modal dialogs (a file dialog, the password dialog, the print dialog) are closed so
    // too, as Cancel closes them, as soon as they are shown: once this has installed the watch
    // on the application, told hears, for each dialog closed, its title and what it asked (the
    // file a file dialog offers, else the texts of the labels that name no field), and the
    // innermost scope keeps "title: asked"
    // among its texts. A progress dialog is left alone: it asks nothing.
    using Told = std::function<void(const QString& title, const QString& asked)>;
    static void WatchDialogs(Told told);

    // Keeps a text among those of the closed boxes (bounded).
    void Keep(const QString& text);

  private:
    friend class CFxMessageBox;
    Unattended* m_outer;
    QStringList m_texts;
  };

private:
  static StandardButton run(Icon icon, QWidget* parent, const QString& title, const QString& text,
                             StandardButtons buttons, StandardButton defaultButton);
};
