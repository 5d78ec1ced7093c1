#include "CFxOutputWindow.h"

#include "CFxTranscriptText.h"

#include <QFontMetrics>
#include <QMimeData>
#include <QTextBlock>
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

QMimeData* CFxOutputWindow::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const QTextDocument* doc = document();
    bool folded = false;
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid() && b.position() <= cursor.selectionEnd();
         b = b.next())
        folded = folded || b.blockFormat().hasProperty(CFxTranscriptText::kWholeTextProperty);
    if (!folded)
        return QTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(CFxTranscriptText::PlainText(doc, cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}
