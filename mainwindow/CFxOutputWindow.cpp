#include "CFxOutputWindow.h"

#include <QFontMetrics>
#include <QTextDocument>

CFxOutputWindow::CFxOutputWindow(QWidget* parent) : QTextEdit(parent)
{
    m_ownDocument = new QTextDocument(this);
    setDocument(m_ownDocument);
    setTabStopDistance(20);
    setUndoRedoEnabled(false);
}

int CFxOutputWindow::VisibleLineCount() const
{
    const int spacing = QFontMetrics(font()).lineSpacing();
    return spacing > 0 ? height() / spacing : 0;
}
