#pragma once
// CFxMTextLayout: lays out multiline text with its inline format codes into pieces of plain
// text, each with its own font, height, width factor, slant and colour, plus the lines of its
// underlines, overlines, strike-throughs and fraction bars. Coordinates are the text's own: x
// along its lines, y up, the origin at its attachment point.
//
// Codes understood: \P (paragraph), \N (column break, taken as a paragraph), \~ (no-break
// space), \\ \{ \} (the characters), \f and \F (font), \H (height, absolute or with x
// relative), \W (width factor), \Q (slant), \T (tracking, read and not applied), \C and \c
// (colour), \L \l \O \o \K \k (under-, over-, strike-through lines), \S (stacked fractions with
// ^, / or #), \A and \p (alignment and paragraph settings, read and not applied), \U+ (a
// character by its code), { } (format groups), the %%d %%p %%c %%% specials, and tabs (a tab
// character or "^I"), which advance to the next stop, every four text heights. Any other
// code shows as its text. Groups nest at most kMaxDepth deep; braces deeper than that are matched
// but change nothing.
#include <QPointF>
#include <QString>
#include <cstdint>
#include <vector>

class CFxMTextLayout
{
public:
  static const int kMaxDepth = 64;

  struct Style
  {
    QString family;
    double height = 2.5;
    double widthFactor = 1.0;
    double oblique = 0.0;       // radians
    bool colorSet = false;      // else the entity's colour
    std::uint32_t rgb = 0;
    bool colorByBlock = false;  // \C0
    bool colorByLayer = false;  // \C256
  };
  struct Piece
  {
    QString text;
    Style style;
    QPointF origin;            // left end of its baseline
    double width = 0.0;        // advance
  };
  struct Line
  {
    QPointF a, b;
    Style style;
  };

  // width: where lines wrap (0: only at paragraphs); attachment 1 to 9; spacing: the line
  // spacing factor.
  void Layout(const QString& contents, const Style& base, double width, int attachment, double spacing);

  const std::vector<Piece>& Pieces() const { return m_pieces; }
  const std::vector<Line>& Lines() const { return m_lines; }
  // The box of what was laid out (text units of the caller).
  double Left() const { return m_left; }
  double Right() const { return m_right; }
  double Top() const { return m_top; }
  double Bottom() const { return m_bottom; }

private:
  struct Deco
  {
    bool under = false, over = false, strike = false;
  };
  struct Token
  {
    enum Kind { kText, kSpace, kBreak, kStack, kTab };
    Kind kind = kText;
    QString text, bottom;   // stack: top and bottom
    QChar stackKind;
    Style style;
    Deco deco;
  };
  void Tokenize(const QString& s, const Style& base);
  double Measure(const QString& text, const Style& style) const;

  std::vector<Token> m_tokens;
  std::vector<Piece> m_pieces;
  std::vector<Line> m_lines;
  double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};
