/*
 * Turns a string with inline format codes into positioned text pieces and decoration lines.
 * Tokenize first cuts the string into tokens, each carrying the style and decorations in force
 * where it stood. Layout then packs the tokens into rows, gives each row a baseline, and shifts
 * the result so that the attachment point is the origin. Tokens stay in m_tokens until the next
 * Layout call, and rows refer to them by position, so the list must not change while rows are in
 * use.
 */
#include "CFxMTextLayout.h"

#include "CFxTextShapes.h"
#include "OdCmEntityColor.h"

#include <algorithm>
#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;
// Baselines are this many text heights apart at a spacing factor of 1.
const double kLineStep = 5.0 / 3.0;
// Stacked fractions: the parts' height, and where their baselines lie (text heights).
const double kStackScale = 0.7;
// Offsets from the row's baseline. For text 10 high the lower part stands at -5.5 and, being 7
// high, reaches 1.5; the bar lies at 2 and the upper part starts at 4.5, so the three do not
// touch.
const double kStackTop = 0.45, kStackBottom = -0.55, kStackBar = 0.2;
// Tab stops lie this many text heights apart.
const double kTabStop = 4.0;

// The argument of a code up to its ';' (or the end); i is left after the ';'.
QString argument(const QString& s, int& i)
{
  // Without a closing ';' the argument takes the rest of the string and i lands at its end, which
  // ends the caller's loop.
  const int end = s.indexOf(QLatin1Char(';'), i);
  QString out = s.mid(i, end < 0 ? -1 : end - i);
  i = end < 0 ? int(s.size()) : end + 1;
  return out;
}

// A value with an optional x that makes it relative to the current one.
double scaled(const QString& arg, double current)
{
  // With a current value of 10, "0.7x" gives 7 and "3" gives 3. Text that is no number, zero and
  // negative values leave the current value alone, and the upper bound keeps repeated relative
  // factors from growing without end.
  QString a = arg.trimmed();
  const bool relative = a.endsWith(QLatin1Char('x'), Qt::CaseInsensitive);
  if (relative)
    a.chop(1);
  bool ok = false;
  const double v = a.toDouble(&ok);
  if (!ok || !std::isfinite(v) || v <= 0)
    return current;
  const double out = relative ? current * v : v;
  return std::isfinite(out) && out > 0 && out < 1e12 ? out : current;
}
} // namespace

double CFxMTextLayout::Measure(const QString& text, const Style& style) const
{
  // The shapes' width is taken as that of text one unit high, so it scales with height and width
  // factor. The slant does not count.
  return CFxTextShapes::Instance().Measure(text, style.family).width * style.height * style.widthFactor;
}

void CFxMTextLayout::Tokenize(const QString& s, const Style& base)
{
  m_tokens.clear();
  // A brace saves style and decorations together, so closing the group restores both.
  struct State
  {
    Style style;
    Deco deco;
  };
  std::vector<State> stack;
  State cur{ base, Deco() };
  int skipped = 0;   // braces deeper than kMaxDepth still open
  QString buf;
  // Emits the collected characters with the current format. It has to run before anything in cur
  // changes, or text already read would take on the new format.
  auto flush = [&]() {
    if (buf.isEmpty())
      return;
    Token t;
    t.kind = Token::kText;
    t.text = buf;
    t.style = cur.style;
    t.deco = cur.deco;
    m_tokens.push_back(std::move(t));
    buf.clear();
  };
  auto mark = [&](Token::Kind kind) {
    flush();
    Token t;
    t.kind = kind;
    t.style = cur.style;
    t.deco = cur.deco;
    if (kind == Token::kSpace)
      t.text = QStringLiteral(" ");
    m_tokens.push_back(std::move(t));
  };
  const int n = int(s.size());
  int i = 0;
  while (i < n)
  {
    const QChar c = s[i];
    if (c == QLatin1Char('{'))
    {
      flush();
      // Past the limit a brace is only counted, and closing braces use up that count first. The
      // saved states therefore still pair with their own braces.
      if (int(stack.size()) < kMaxDepth)
        stack.push_back(cur);
      else
        ++skipped;
      ++i;
      continue;
    }
    if (c == QLatin1Char('}'))
    {
      flush();
      if (skipped > 0)
        --skipped;
      else if (!stack.empty())
      {
        cur = stack.back();
        stack.pop_back();
      }
      ++i;
      continue;
    }
    // Specials that stand for a character join the running text. An unknown letter after the two
    // signs falls through, and the signs are kept as plain text.
    if (c == QLatin1Char('%') && i + 2 < n && s[i + 1] == QLatin1Char('%'))
    {
      const QChar k = s[i + 2].toLower();
      const char* special = k == QLatin1Char('d') ? "\u00B0" : k == QLatin1Char('p') ? "\u00B1"
                            : k == QLatin1Char('c') ? "\u2300" : k == QLatin1Char('%') ? "%" : nullptr;
      if (special)
      {
        buf += QString::fromUtf8(special);
        i += 3;
        continue;
      }
      if (k == QLatin1Char('u') || k == QLatin1Char('o'))
      {
        flush();
        // These two codes toggle, unlike the backslash codes, which have separate letters for on
        // and off.
        bool& on = k == QLatin1Char('u') ? cur.deco.under : cur.deco.over;
        on = !on;
        i += 3;
        continue;
      }
    }
    if (c == QLatin1Char(' '))
    {
      // Each space is a token of its own, so that Layout can drop it where a row wraps.
      mark(Token::kSpace);
      ++i;
      continue;
    }
    if (c == QLatin1Char('\n'))
    {
      mark(Token::kBreak);
      ++i;
      continue;
    }
    // A tab, typed or as the file writes it ("^I"); "^ " is a caret of its own.
    if (c == QLatin1Char('\t') || (c == QLatin1Char('^') && i + 1 < n && s[i + 1] == QLatin1Char('I')))
    {
      mark(Token::kTab);
      i += c == QLatin1Char('\t') ? 1 : 2;
      continue;
    }
    if (c == QLatin1Char('^') && i + 1 < n && s[i + 1] == QLatin1Char(' '))
    {
      buf += c;
      i += 2;
      continue;
    }
    // Ordinary characters end up here, and so does a backslash at the very end, which has no code
    // after it.
    if (c != QLatin1Char('\\') || i + 1 >= n)
    {
      buf += c;
      ++i;
      continue;
    }
    const QChar code = s[i + 1];
    const int codeStart = i;
    i += 2;
    switch (code.unicode())
    {
    case 'P':
    case 'N':
    case 'X':
      mark(Token::kBreak);
      break;
    case '~':
      // Kept inside the word rather than made a space token, so no row can wrap at it.
      buf += QChar(0x00A0);
      break;
    case '\\':
    case '{':
    case '}':
      buf += code;
      break;
    case 'f':
    case 'F':
    {
      flush();
      const QString arg = argument(s, i);
      // Only the part before the first '|' names the font; an empty name keeps the current one.
      const QString family = arg.section(QLatin1Char('|'), 0, 0).trimmed();
      if (!family.isEmpty())
        cur.style.family = family;
      break;
    }
    case 'H':
      flush();
      cur.style.height = scaled(argument(s, i), cur.style.height);
      break;
    case 'W':
      flush();
      cur.style.widthFactor = scaled(argument(s, i), cur.style.widthFactor);
      break;
    case 'Q':
    {
      flush();
      bool ok = false;
      // Degrees are limited to 85 either way, short of lying flat, and stored as radians; 120 is
      // taken as 85.
      const double a = argument(s, i).trimmed().toDouble(&ok);
      if (ok && std::isfinite(a))
        cur.style.oblique = std::clamp(a, -85.0, 85.0) * kPi / 180.0;
      break;
    }
    case 'T':
    case 'A':
    case 'p':
      // The argument is read only to step over it; otherwise it would show as text.
      argument(s, i);
      break;
    case 'C':
    {
      flush();
      bool ok = false;
      const int aci = argument(s, i).trimmed().toInt(&ok);
      if (!ok)
        break;
      // 0 and 256 select block and layer colour, 1 to 255 a colour of the table. Any other integer
      // clears all three flags, which leaves the entity's colour.
      cur.style.colorByBlock = aci == 0;
      cur.style.colorByLayer = aci == 256;
      cur.style.colorSet = aci >= 1 && aci <= 255;
      if (cur.style.colorSet)
        cur.style.rgb = OdCmEntityColor::lookUpRGB(OdUInt8(aci)) & 0xFFFFFF;
      break;
    }
    case 'c':
    {
      flush();
      bool ok = false;
      const qlonglong v = argument(s, i).trimmed().toLongLong(&ok);
      if (ok && v >= 0)
      {
        cur.style.colorSet = true;
        cur.style.colorByBlock = cur.style.colorByLayer = false;
        cur.style.rgb = std::uint32_t(v) & 0xFFFFFF;
      }
      break;
    }
    case 'L': flush(); cur.deco.under = true; break;
    case 'l': flush(); cur.deco.under = false; break;
    case 'O': flush(); cur.deco.over = true; break;
    case 'o': flush(); cur.deco.over = false; break;
    case 'K': flush(); cur.deco.strike = true; break;
    case 'k': flush(); cur.deco.strike = false; break;
    case 'S':
    {
      flush();
      const QString arg = argument(s, i);
      int split = -1;
      // The first separator splits, and later ones belong to the lower part: "1/2#3" becomes "1"
      // over "2#3".
      for (int k = 0; k < arg.size() && split < 0; ++k)
        if (arg[k] == QLatin1Char('^') || arg[k] == QLatin1Char('/') || arg[k] == QLatin1Char('#'))
          split = k;
      Token t;
      t.kind = Token::kStack;
      t.style = cur.style;
      t.deco = cur.deco;
      if (split < 0)
      {
        // Without a separator the whole text is the upper part with no bar, and Layout sets it on
        // the baseline.
        t.text = arg;
        t.stackKind = QLatin1Char('^');
      }
      else
      {
        t.text = arg.left(split).trimmed();
        t.bottom = arg.mid(split + 1).trimmed();
        t.stackKind = arg[split];
      }
      m_tokens.push_back(std::move(t));
      break;
    }
    case 'U':
    {
      // \U+XXXX
      bool ok = false;
      // Here i is at the '+', and the bound makes sure four digits follow. On success the sign and
      // digits are skipped, five characters; on failure only the code itself is written, and the
      // rest is read as ordinary text.
      const uint u = i + 4 < n + 0 && s[i] == QLatin1Char('+') ? s.mid(i + 1, 4).toUInt(&ok, 16) : 0;
      if (ok)
      {
        buf += QChar(char16_t(u));
        i += 5;
      }
      else
        buf += s.mid(codeStart, 2);
      break;
    }
    default:
      // Not a code of ours: the text as written.
      buf += s.mid(codeStart, 2);
      break;
    }
  }
  // Text after the last code or space is still in the buffer here and would be lost without this.
  flush();
}

void CFxMTextLayout::Layout(const QString& contents, const Style& base, double width, int attachment, double spacing)
{
  m_pieces.clear();
  m_lines.clear();
  Tokenize(contents, base);
  if (!(spacing > 0) || !std::isfinite(spacing))
    spacing = 1.0;

  struct Placed
  {
    // A position in m_tokens, with x and w measured from the start of the row before alignment.
    std::size_t token;
    double x = 0, w = 0;
  };
  struct Row
  {
    std::vector<Placed> items;
    double width = 0;
    double height = 0;
  };
  std::vector<Row> rows(1);
  double x = 0;
  for (std::size_t k = 0; k < m_tokens.size(); ++k)
  {
    const Token& t = m_tokens[k];
    if (t.kind == Token::kBreak)
    {
      // An empty paragraph takes the height in force at its break, so it still takes up space.
      if (rows.back().height <= 0)
        rows.back().height = t.style.height;
      rows.emplace_back();
      x = 0;
      continue;
    }
    double w = 0;
    if (t.kind == Token::kStack)
    {
      Style small = t.style;
      small.height *= kStackScale;
      // Both parts are measured at their reduced height, and the wider one sets the advance.
      w = std::max(Measure(t.text, small), Measure(t.bottom, small));
    }
    else if (t.kind == Token::kTab)
    {
      // To the next tab stop, every kTabStop text heights from the row's start.
      const double stop = kTabStop * t.style.height;
      // With text 2.5 high the stops are 10 apart: from x = 12 the advance is 8, and from exactly
      // 10 it is a full 10. The small term makes an x a rounding error short of a stop count as on
      // it, instead of giving a tab of almost no width.
      w = stop > 0 ? (std::floor(x / stop + 1e-9) + 1) * stop - x : 0;
    }
    else
      w = Measure(t.text, t.style);
    // Wrap before a word that would pass the width (a space at the start of a row is dropped).
    if (width > 0 && x > 0 && x + w > width && t.kind != Token::kSpace)
    {
      // Spaces left at the end of the row are removed, so they do not shift centred or
      // right-aligned rows. A word wider than the limit at the start of a row is not wrapped,
      // since x is 0 there; it runs past the width.
      Row& r = rows.back();
      while (!r.items.empty() && m_tokens[r.items.back().token].kind == Token::kSpace)
      {
        x -= r.items.back().w;
        r.items.pop_back();
      }
      r.width = x;
      rows.emplace_back();
      x = 0;
    }
    // The first row keeps its leading spaces, and so do all rows when no width is set.
    if (t.kind == Token::kSpace && x == 0 && rows.size() > 1 && width > 0)
      continue;
    rows.back().items.push_back({ k, x, w });
    x += w;
    rows.back().width = x;
    rows.back().height = std::max(rows.back().height, t.style.height);
  }
  // Catches rows that received neither an item nor a break, such as the one for empty contents.
  for (Row& r : rows)
    if (r.height <= 0)
      r.height = base.height;

  // Baselines from the top.
  std::vector<double> baseline(rows.size());
  double y = -rows[0].height;
  for (std::size_t r = 0; r < rows.size(); ++r)
  {
    // The step depends on the height of the lower row. With two rows 3 high and a spacing of 1,
    // the baselines are at -3 and -8.
    if (r > 0)
      y -= spacing * kLineStep * rows[r].height;
    baseline[r] = y;
  }
  // The box reaches from the top of the first line to the baseline of the last.
  const double bottom = baseline.back();
  // Attachment counts 1 to 9 by rows from the top left, so 5 is column 1 and row 1, the centre.
  // With a last baseline at -8, dy is then 4 and the box reaches from 4 down to -4.
  const int col = (attachment - 1) % 3, rowOf = (attachment - 1) / 3;
  const double dy = rowOf == 0 ? 0.0 : rowOf == 1 ? -bottom / 2.0 : -bottom;
  m_left = m_right = 0;
  m_top = dy;
  m_bottom = bottom + dy;
  bool first = true;
  for (std::size_t r = 0; r < rows.size(); ++r)
  {
    const Row& row = rows[r];
    // Every row is aligned by its own width, so the box has to be gathered over all of them.
    const double dx = col == 0 ? 0.0 : col == 1 ? -row.width / 2.0 : -row.width;
    const double by = baseline[r] + dy;
    if (first || dx < m_left)
      m_left = dx;
    if (first || dx + row.width > m_right)
      m_right = dx + row.width;
    first = false;
    for (const Placed& p : row.items)
    {
      const Token& t = m_tokens[p.token];
      const double x0 = dx + p.x;
      if (t.kind == Token::kStack)
      {
        Style small = t.style;
        small.height *= kStackScale;
        const double h = t.style.height;
        const bool bar = t.stackKind != QLatin1Char('^');
        if (!t.text.isEmpty())
          m_pieces.push_back({ t.text, small, QPointF(x0, by + (t.bottom.isEmpty() && !bar ? 0 : kStackTop * h)), Measure(t.text, small) });
        if (!t.bottom.isEmpty())
          m_pieces.push_back({ t.bottom, small, QPointF(x0, by + kStackBottom * h), Measure(t.bottom, small) });
        // '/' draws a level bar. '#' draws a slanted one from the lower part's baseline to the top
        // of the upper part; for text 10 high that is from -5.5 to 11.5.
        if (t.stackKind == QLatin1Char('/'))
          m_lines.push_back({ QPointF(x0, by + kStackBar * h), QPointF(x0 + p.w, by + kStackBar * h), t.style });
        else if (t.stackKind == QLatin1Char('#'))
          m_lines.push_back({ QPointF(x0, by + kStackBottom * h), QPointF(x0 + p.w, by + (kStackTop + kStackScale) * h), t.style });
      }
      else if (t.kind == Token::kText)
        m_pieces.push_back({ t.text, t.style, QPointF(x0, by), p.w });
      // Decorations are drawn for each item, spaces and tabs included, so an underline runs on
      // between words. Their offsets follow the item's own height, not the row's.
      const double h = t.style.height;
      if (t.deco.under)
        m_lines.push_back({ QPointF(x0, by - 0.2 * h), QPointF(x0 + p.w, by - 0.2 * h), t.style });
      if (t.deco.over)
        m_lines.push_back({ QPointF(x0, by + 1.2 * h), QPointF(x0 + p.w, by + 1.2 * h), t.style });
      if (t.deco.strike)
        m_lines.push_back({ QPointF(x0, by + 0.5 * h), QPointF(x0 + p.w, by + 0.5 * h), t.style });
    }
  }
}
