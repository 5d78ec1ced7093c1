/*
 * Builds plain-text message boxes and settles in exec() who answers them: an installed hook first,
 * then the innermost open Unattended scope, and otherwise the user. The static helpers all go
 * through run(), which makes a box on the stack and calls exec(). Other modal dialogs are caught
 * by an event filter on the application, which records what they ask and queues their rejection.
 * The hook and the innermost scope are process-wide statics with no lock.
 */
#include "CFxMessageBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QTextDocumentFragment>

namespace {
// Bidirectional controls would let a name reorder the text around it.
bool IsBidiControl(char16_t c)
{
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
} // namespace

QString CFxMessageBox::Shown(const QString& text, QString* whole)
{
  QString shown;
  shown.reserve(qMin(text.size(), qsizetype(kMaxShownCharacters)));
  int lines = 1;
  bool cut = false;
  for (const QChar c : text) {
    // Skipped controls count towards neither limit, and leaving them out does not by itself mark
    // the text as cut.
    if (IsBidiControl(c.unicode()))
      continue;
    // Exactly 3000 characters pass uncut; one more sets cut. The 30th newline raises lines to 31,
    // so 30 lines are kept and that newline is dropped.
    if (shown.size() >= kMaxShownCharacters || (c == QLatin1Char('\n') && ++lines > kMaxShownLines)) {
      cut = true;
      break;
    }
    shown += c;
  }
  if (cut)
    shown += QStringLiteral("\n\u2026");
  if (whole)
    *whole = cut ? text : QString();
  return shown;
}

CFxMessageBox::CFxMessageBox(QWidget* parent) : QMessageBox(parent) { setTextFormat(Qt::PlainText); }

// The base class gets an empty text, so the real one is set only after the format has become
// plain.
CFxMessageBox::CFxMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                             QWidget* parent, Qt::WindowFlags flags)
  : QMessageBox(icon, title, QString(), buttons, parent, flags)
{
  // The text is data (drawing names, add-on and channel text): never read as markup, and
  // never taller than a screen; a longer text is there whole in the details.
  setTextFormat(Qt::PlainText);
  QString whole;
  setText(Shown(text, &whole));
  if (!whole.isEmpty())
    setDetailedText(whole);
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
  // Reached when no button was clicked. The -1 is mapped by hand because it is no StandardButton
  // value.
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

namespace {
CFxMessageBox::AnswerHook& InstalledAnswerHook()
{
  static CFxMessageBox::AnswerHook hook;
  return hook;
}
} // namespace

void CFxMessageBox::SetAnswerHook(AnswerHook hook)
{
  // An empty hook uninstalls the current one, since exec() and Active() test it for emptiness.
  InstalledAnswerHook() = std::move(hook);
}

namespace {
CFxMessageBox::Unattended*& InnermostUnattended()
{
  static CFxMessageBox::Unattended* innermost = nullptr;
  return innermost;
}
} // namespace

// Open scopes form a stack linked through m_outer, so they must end in reverse order of their
// creation, as local variables do.
CFxMessageBox::Unattended::Unattended() : m_outer(InnermostUnattended()) { InnermostUnattended() = this; }

CFxMessageBox::Unattended::~Unattended() { InnermostUnattended() = m_outer; }

// The hook is tested here too because exec() prefers it to an open scope.
bool CFxMessageBox::Unattended::Active() { return InnermostUnattended() && !InstalledAnswerHook(); }

namespace {
// What a dialog asks: for a file dialog, the file it offers; else the texts of its labels that
// name no field of it, as plain text.
QString AskedBy(const QDialog& dialog)
{
  if (const auto* files = qobject_cast<const QFileDialog*>(&dialog)) {
    QStringList offered;
    for (const QString& file : files->selectedFiles())
      offered << QDir::toNativeSeparators(file);
    return offered.join(QLatin1Char(' '));
  }
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    // A label with a buddy is the caption of an input field, not part of the question.
    if (label->buddy() || label->text().trimmed().isEmpty())
      continue;
    // Only text that the label would treat as markup is converted; parsing plain text as HTML
    // could swallow anything between angle brackets.
    const QString plain = label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text())
                            ? label->text()
                            : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    texts << plain.simplified();
  }
  return texts.join(QLatin1Char(' '));
}

// Only observes: eventFilter() returns false on every path, so the dialog still receives its Show
// event.
class UnattendedDialogs : public QObject
{
public:
  UnattendedDialogs(CFxMessageBox::Unattended::Told told, QObject* parent) : QObject(parent), m_told(std::move(told)) {}
  void SetTold(CFxMessageBox::Unattended::Told told) { m_told = std::move(told); }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    // This sees every event of the application's objects, so the cheap type test comes first.
    // Active() is asked at each showing, which lets the filter stay installed while no scope is
    // open.
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !CFxMessageBox::Unattended::Active())
      return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    // A CFxMessageBox is passed over because its own exec() deals with an open scope; a modal
    // QMessageBox of the plain class is handled here.
    if (!dialog || !dialog->isModal() || qobject_cast<QProgressDialog*>(dialog) || qobject_cast<CFxMessageBox*>(dialog))
      return false;
    const QString title = dialog->windowTitle();
    const QString asked = AskedBy(*dialog);
    // Title "Open" with asked "/a.dwg" is kept as "Open: /a.dwg"; if one of the two is empty, the
    // other stands alone without the colon.
    if (CFxMessageBox::Unattended* unattended = InnermostUnattended())
      unattended->Keep(asked.isEmpty() ? title : title.isEmpty() ? asked : title + QStringLiteral(": ") + asked);
    // Closed from its own event loop: exec() has not entered it yet while the dialog shows.
    QMetaObject::invokeMethod(dialog, [d = QPointer<QDialog>(dialog)] { if (d && d->isVisible()) d->reject(); },
                              Qt::QueuedConnection);
    if (m_told)
      m_told(title, asked);
    return false;
  }

private:
  CFxMessageBox::Unattended::Told m_told;
};
} // namespace

void CFxMessageBox::Unattended::WatchDialogs(Told told)
{
  // One watch per application: a second call only changes who is told.
  static QPointer<UnattendedDialogs> watch;
  // The watch is a child of the application, so the QPointer turns null when the application goes.
  // Without an application object nothing is installed and told is dropped.
  if (watch)
    watch->SetTold(std::move(told));
  else if (QCoreApplication* app = QCoreApplication::instance()) {
    watch = new UnattendedDialogs(std::move(told), app);
    app->installEventFilter(watch);
  }
}

void CFxMessageBox::Unattended::Keep(const QString& text)
{
  // The first eight texts stay; later ones are dropped.
  if (m_texts.size() < kMaxKept)
    m_texts << text;
}

int CFxMessageBox::exec()
{
  const AnswerHook& hook = InstalledAnswerHook();
  if (!hook) {
    Unattended* unattended = InnermostUnattended();
    if (!unattended)
      return QMessageBox::exec();
    // Kept before any button is pressed; text() is the shown form, already shortened if the
    // constructor had to cut it.
    unattended->Keep(text());
    // Escape's answer: the Cancel or No button, else the only button there is.
    QAbstractButton* escape = nullptr;
    // RejectRole is searched before NoRole: Yes, No and Cancel gives Cancel, while Yes and No
    // gives No. The first match within a role wins.
    for (QMessageBox::ButtonRole role : { RejectRole, NoRole }) {
      for (QAbstractButton* b : buttons())
        if (!escape && buttonRole(b) == role)
          escape = b;
    }
    // A lone OK button has neither role, so it is taken here.
    if (!escape && buttons().size() == 1)
      escape = buttons().first();
    if (escape) {
      // Clicking, rather than setting a result, makes QMessageBox record the clicked button, which
      // run() reads afterwards.
      escape->click();
      return result();
    }
    // With several buttons and none to refuse with, no choice is made; reject() would leave a
    // result of 0, so -1 is returned explicitly for run() to turn into NoButton.
    reject();
    return -1;
  }
  if (QAbstractButton* button = hook(*this)) {
    // The hook must return a button of this same box, because the answer is read from the box's
    // own result.
    button->click();
    return result();
  }
  reject();
  return -1;
}
