#pragma once
// CFxCoordinateLabel: the status bar's label on the right, which shows the cursor's point at
// every mouse move. A QLabel lays its text out and asks its window for a new layout whenever the
// text changes; this one keeps the text itself and only schedules a paint, measures a text only
// when it may not fit (with advances kept for its font), and asks for a new layout only when a
// longer text makes it grow. It never shrinks, so the status bar's other widgets stay put.
#include <QLabel>
#include <QString>

#include <array>

class CFxCoordinateLabel : public QLabel
{
public:
    explicit CFxCoordinateLabel(QWidget* parent = nullptr);

    // Shows the text with the next paint; true when the label grew to hold it.
    bool ShowText(const QString& text);
    const QString& Text() const { return m_text; }
    // The width the label needs to show the text in full, frame and margins included.
    int WidthFor(const QString& text) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int Overhead() const;
    // The sum of the characters' own advances plus a little room for kerning, so a text that
    // surely fits needs no shaping; -1 when a character is outside the kept range.
    int EstimateWidth(const QString& text) const;
    void ForgetMetrics();

    QString m_text;
    mutable bool m_metricsValid = false;
    mutable std::array<short, 128> m_advance{};
    mutable int m_slack = 0;
};
