#include "CFxMessageBox.h"

#include <QAbstractButton>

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
    if (IsBidiControl(c.unicode()))
      continue;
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
  InstalledAnswerHook() = std::move(hook);
}

namespace {
CFxMessageBox::Unattended*& InnermostUnattended()
{
  static CFxMessageBox::Unattended* innermost = nullptr;
  return innermost;
}
} // namespace

CFxMessageBox::Unattended::Unattended() : m_outer(InnermostUnattended()) { InnermostUnattended() = this; }

CFxMessageBox::Unattended::~Unattended() { InnermostUnattended() = m_outer; }

bool CFxMessageBox::Unattended::Active() { return InnermostUnattended() && !InstalledAnswerHook(); }

int CFxMessageBox::exec()
{
  const AnswerHook& hook = InstalledAnswerHook();
  if (!hook) {
    Unattended* unattended = InnermostUnattended();
    if (!unattended)
      return QMessageBox::exec();
    if (unattended->m_texts.size() < Unattended::kMaxKept)
      unattended->m_texts << text();
    // Escape's answer: the Cancel or No button, else the only button there is.
    QAbstractButton* escape = nullptr;
    for (QMessageBox::ButtonRole role : { RejectRole, NoRole }) {
      for (QAbstractButton* b : buttons())
        if (!escape && buttonRole(b) == role)
          escape = b;
    }
    if (!escape && buttons().size() == 1)
      escape = buttons().first();
    if (escape) {
      escape->click();
      return result();
    }
    reject();
    return -1;
  }
  if (QAbstractButton* button = hook(*this)) {
    button->click();
    return result();
  }
  reject();
  return -1;
}
