/*
 * Draws a text it keeps itself, outside QLabel's own text handling, so a new text usually costs
 * one sum over a table and a scheduled paint. ShowText tries a cheap width estimate first and
 * measures exactly only when the estimate fails or exceeds the current minimum width. Growth is
 * made by raising that minimum, which the size hints then report to the layout. The table of
 * advances is filled on first use and dropped when the font or style changes.
 */
#include "CFxCoordinateLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

CFxCoordinateLabel::CFxCoordinateLabel(QWidget* parent) : QLabel(parent)
{
}

void CFxCoordinateLabel::ForgetMetrics()
{
    m_metricsValid = false;
}

// Adds up the width that is not text, independent of the label's current width. With a frame of 1,
// no margins, the default indent and an 'x' 7 wide, it is 2 + 3 = 5.
int CFxCoordinateLabel::Overhead() const
{
    int extra = width() - contentsRect().width() + 2 * margin();
    // A framed label indents its text by half an 'x', as QLabel does.
    if (indent() < 0 && frameWidth() > 0)
        extra += std::max(0, fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin());
    else if (indent() > 0)
        extra += indent();
    return extra;
}

int CFxCoordinateLabel::EstimateWidth(const QString& text) const
{
    if (!m_metricsValid) {
        const QFontMetrics metrics = fontMetrics();
        for (int c = 0; c < int(m_advance.size()); ++c)
            m_advance[std::size_t(c)] = short(std::clamp(metrics.horizontalAdvance(QChar(c)), 0, 1000));
        // Digits, points, commas and blanks are seldom kerned; a pair kerned apart gets a little room.
        m_slack = metrics.averageCharWidth() / 2 + 2;
        m_metricsValid = true;
    }
    // Starting from the slack keeps the estimate on the high side: an average width of 8 gives 6,
    // so ten characters of 8 come to 86.
    int sum = m_slack;
    for (const QChar c : text) {
        if (c.unicode() >= m_advance.size())
            return -1;
        sum += m_advance[c.unicode()];
    }
    return sum;
}

int CFxCoordinateLabel::WidthFor(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text) + 1 + Overhead();
}

bool CFxCoordinateLabel::ShowText(const QString& text)
{
    if (text == m_text)
        return false;
    m_text = text;
    bool grew = false;
    // Most texts fit in the width the label has: the cheap estimate says so without shaping.
    const int estimate = EstimateWidth(text);
    // The failure value needs its own test: -1 plus the overhead would pass for a very narrow text
    // that fits.
    if (estimate < 0 || estimate + Overhead() > minimumWidth()) {
        const int needed = WidthFor(text);
        if (minimumWidth() < needed) {
            setMinimumWidth(needed);
            grew = true;
        }
    }
    update(contentsRect());
    return grew;
}

QSize CFxCoordinateLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int height = fontMetrics().height() + 2 * margin() + (this->height() - contentsRect().height());
    return QSize(std::max(minimumWidth(), Overhead()), std::max(height, m.top() + m.bottom()));
}

QSize CFxCoordinateLabel::minimumSizeHint() const
{
    return sizeHint();
}

void CFxCoordinateLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    QRect area = contentsRect().adjusted(m, m, -m, -m);
    // Taking off the frame and margins, which the area has already lost, leaves just the indent.
    const int extra = Overhead() - (width() - contentsRect().width()) - 2 * m;
    area.adjust(extra, 0, 0, 0);
    const int align = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextSingleLine;
    style()->drawItemText(&painter, area, align, palette(), isEnabled(), m_text, foregroundRole());
}

void CFxCoordinateLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ForgetMetrics();
    QLabel::changeEvent(event);
}
