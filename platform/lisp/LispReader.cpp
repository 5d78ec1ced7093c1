/*
 * Reads LISP source by recursive descent over a text held in memory, one top-level form per call
 * of Next. Read looks at the first character and hands over to the list, string or atom reader,
 * and lists and quotes call Read again one level deeper. All of them share one position with its
 * line and column, which moves only forward. Errors leave through Fail, which throws, so the code
 * after a call of it relies on the check having passed.
 */
#include "LispReader.h"

#include "LispListBuilder.h"

#include <QCoreApplication>

#include <cmath>

namespace {
// The characters that end a symbol or a number.
bool endsAtom(QChar c)
{
  // The quote is among them, so in (a .'b) the dot stands alone and makes a dotted pair.
  return c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('"') || c == QLatin1Char(';')
         || c == QLatin1Char('\'');
}
} // namespace

LispReader::LispReader(LispInterpreter& lisp, const QString& text, const QString& source)
  : m_lisp(lisp), m_text(text), m_source(source)
{
}

// The one place that moves m_pos, so that line and column stay in step with it. At the end of the
// text it does nothing.
void LispReader::Advance()
{
  if (m_pos >= m_text.size())
    return;
  if (m_text.at(m_pos) == QLatin1Char('\n')) {
    ++m_line;
    m_column = 1;
  } else {
    ++m_column;
  }
  ++m_pos;
}

void LispReader::Fail(const QString& what, int line, int column) const
{
  const QString where = m_source.isEmpty() ? QCoreApplication::translate("Lisp", "line %1, column %2").arg(line).arg(column)
                                           : QCoreApplication::translate("Lisp", "%1, line %2, column %3").arg(m_source).arg(line).arg(column);
  m_lisp.Error(what + QStringLiteral(" (") + where + QLatin1Char(')'));
}

void LispReader::SkipSpace()
{
  while (m_pos < m_text.size()) {
    const QChar c = Peek();
    if (c.isSpace()) {
      Advance();
    } else if (c == QLatin1Char(';')) {
      if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QLatin1Char('|')) {
        const int line = m_line, column = m_column;
        // Both characters of the opener are passed before the closer is looked for; otherwise the
        // "|;" inside ";|;" would end the comment at once.
        Advance();
        Advance();
        while (m_pos < m_text.size() && !(Peek() == QLatin1Char('|') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QLatin1Char(';')))
          Advance();
        if (m_pos >= m_text.size())
          Fail(QCoreApplication::translate("Lisp", "unterminated comment"), line, column);
        Advance();
        Advance();
      } else {
        // The newline itself is left for the next turn of the loop, where it is skipped as space
        // and counted.
        while (m_pos < m_text.size() && Peek() != QLatin1Char('\n'))
          Advance();
      }
    } else {
      break;
    }
  }
}

bool LispReader::Next(LispValue& form)
{
  SkipSpace();
  if (m_pos >= m_text.size())
    return false;
  // Read must not be called at a right paren: it would reach ReadAtom, which would find an empty
  // token. Next, ReadList and the quote branch each check for it first.
  if (Peek() == QLatin1Char(')'))
    Fail(QCoreApplication::translate("Lisp", "extra right paren on input"), m_line, m_column);
  // Taken after the space and comments are skipped, and before reading, so it also holds when the
  // form turns out malformed.
  m_formLine = m_line;
  form = Read(0);
  return true;
}

LispValue LispReader::Read(int depth)
{
  SkipSpace();
  if (m_pos >= m_text.size())
    Fail(QCoreApplication::translate("Lisp", "malformed list on input"), m_line, m_column);
  // Parens and quotes both add a level, and the check comes before the kind of form is known. A
  // thousand open parens pass, but whatever form follows inside them, even an atom, is refused at
  // column 1001 if all stand on one line.
  if (depth >= kMaxNesting)
    Fail(QCoreApplication::translate("Lisp", "lists nested too deeply on input"), m_line, m_column);
  const QChar c = Peek();
  // Kept from before the first character is passed, so that an error found much later points at
  // the opening paren or quote.
  const int line = m_line, column = m_column;
  if (c == QLatin1Char('(')) {
    Advance();
    return ReadList(depth + 1, line, column);
  }
  if (c == QLatin1Char('\'')) {
    Advance();
    SkipSpace();
    if (m_pos >= m_text.size() || Peek() == QLatin1Char(')'))
      Fail(QCoreApplication::translate("Lisp", "quote without a value on input"), line, column);
    LispValue quoted = Read(depth + 1);
    return MakeCons(m_lisp.Symbol(QStringLiteral("QUOTE")), MakeCons(quoted, LispValue()));
  }
  if (c == QLatin1Char('"'))
    return ReadString();
  return ReadAtom();
}

// The left paren has already been passed; its position is wanted only for the error. An empty list
// comes back as nil, because the builder's head was never set.
LispValue LispReader::ReadList(int depth, int openLine, int openColumn)
{
  LispListBuilder list;
  for (;;) {
    SkipSpace();
    if (m_pos >= m_text.size())
      Fail(QCoreApplication::translate("Lisp", "malformed list on input: missing right paren for the list opened"), openLine, openColumn);
    const QChar c = Peek();
    if (c == QLatin1Char(')')) {
      Advance();
      return list.Take();
    }
    // A dot standing alone (what follows it would end an atom: a comment too) makes a dotted
    // pair; it is never read as a symbol of its own.
    if (c == QLatin1Char('.') && !list.IsEmpty() && (m_pos + 1 >= m_text.size() || endsAtom(m_text.at(m_pos + 1)))) {
      const int line = m_line, column = m_column;
      Advance();
      SkipSpace();
      if (m_pos >= m_text.size() || Peek() == QLatin1Char(')'))
        Fail(QCoreApplication::translate("Lisp", "malformed dotted pair on input"), line, column);
      // The rest may itself be a list: (a . (b c)) gives the same cells as (a b c).
      list.SetRest(Read(depth));
      SkipSpace();
      // Peek gives a null character at the end of the text, so a missing paren fails here too.
      if (Peek() != QLatin1Char(')'))
        Fail(QCoreApplication::translate("Lisp", "malformed dotted pair on input"), line, column);
      Advance();
      return list.Take();
    }
    list.Add(Read(depth));
  }
}

LispValue LispReader::ReadString()
{
  const int line = m_line, column = m_column;
  Advance();
  QString text;
  for (;;) {
    if (m_pos >= m_text.size())
      Fail(QCoreApplication::translate("Lisp", "unterminated string on input"), line, column);
    QChar c = Peek();
    Advance();
    if (c == QLatin1Char('"'))
      break;
    // Line breaks inside a string are kept as they stand.
    if (c != QLatin1Char('\\')) {
      text += c;
      continue;
    }
    if (m_pos >= m_text.size())
      Fail(QCoreApplication::translate("Lisp", "unterminated string on input"), line, column);
    c = Peek();
    Advance();
    switch (c.unicode()) {
    case 'n': text += QLatin1Char('\n'); break;
    case 't': text += QLatin1Char('\t'); break;
    case 'r': text += QLatin1Char('\r'); break;
    case 'e': text += QChar(0x1b); break;
    case '\\': text += QLatin1Char('\\'); break;
    case '"': text += QLatin1Char('"'); break;
    default:
      if (c >= QLatin1Char('0') && c <= QLatin1Char('7')) {
        // Up to three octal digits name a character.
        int code = c.unicode() - '0';
        // Peek's null character at the end of the text is no digit, so the loop needs no check of
        // its own. "\101" goes 1, 8, 65 and gives "A".
        for (int i = 0; i < 2 && Peek() >= QLatin1Char('0') && Peek() <= QLatin1Char('7'); ++i) {
          code = code * 8 + (Peek().unicode() - '0');
          Advance();
        }
        text += QChar(code);
      } else {
        // An unknown escape loses its backslash and keeps its character.
        text += c;
      }
    }
  }
  return MakeString(text);
}

LispValue LispReader::ReadAtom()
{
  const int start = m_pos;
  const int line = m_line, column = m_column;
  while (m_pos < m_text.size()) {
    const QChar c = Peek();
    if (endsAtom(c))
      break;
    Advance();
  }
  const QString token = m_text.mid(start, m_pos - start);
  // A dot alone belongs between the two halves of a dotted pair; nowhere else is it a value.
  if (token == QLatin1String("."))
    Fail(QCoreApplication::translate("Lisp", "misplaced dot on input"), line, column);
  // Numbers: an integer, else a real; an integer too large for 32 bits reads as a real.
  bool ok = false;
  const long long i = token.toLongLong(&ok, 10);
  if (ok && i >= INT32_MIN && i <= INT32_MAX)
    return LispValue::Int(i);
  // The token has at least one character here, since Read handles everything that ends an atom
  // before it comes to this method.
  const QChar first = token.at(0);
  // The test of the first character keeps words such as "inf" from being tried as numbers. "1+"
  // passes it but does not convert, and a lone "-" is too short, so both end as symbols.
  if (first.isDigit() || ((first == QLatin1Char('-') || first == QLatin1Char('+') || first == QLatin1Char('.')) && token.size() > 1)) {
    const double r = token.toDouble(&ok);
    if (ok && std::isfinite(r))
      return LispValue::Real(r);
  }
  // Nil is a value of its own and not a symbol, so it must be caught before the symbol lookup.
  if (token.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
    return LispValue();
  return m_lisp.Symbol(token);
}
