#include "CFxOutputWindow.h"

#include "CFxTranscriptText.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

CFxOutputWindow::CFxOutputWindow(QWidget* parent) : QTextEdit(parent)
{
    m_ownDocument = new QTextDocument(this);
    setDocument(m_ownDocument);
    setTabStopDistance(20);
    setUndoRedoEnabled(false);
}

void CFxOutputWindow::SetWordWrap()
{
    setLineWrapMode(QTextEdit::WidgetWidth);
}

void CFxOutputWindow::WrapToOwnWidth()
{
    if (lineWrapMode() != QTextEdit::WidgetWidth)
        return;
    // Setting the mode again is what has the editor lay its text out at its width.
    setLineWrapMode(QTextEdit::NoWrap);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

int CFxOutputWindow::GetVisibleLineCount() const
{
    const double spacing = QFontMetricsF(font()).lineSpacing();
    return spacing > 0 ? int(std::trunc(height() / spacing)) : 0;
}

bool CFxOutputWindow::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_C || key->key() == Qt::Key_Insert) {
                // Copying text selected in the pane stays in the pane; without a selection the
                // key is the drawing's (Ctrl+C copies the selected objects).
                QTextEdit::event(e);
                e->setAccepted(textCursor().hasSelection());
                return true;
            }
            if (key->key() == Qt::Key_V) {
                // Pasting text goes to the command line; with nothing to paste an application
                // shortcut on Ctrl+V may run.
                const QMimeData* data = QApplication::clipboard()->mimeData();
                e->setAccepted(data && data->hasText() && !data->text().isEmpty());
                return true;
            }
        }
        return QTextEdit::event(e);
    }
    case QEvent::KeyPress: {
        const bool handled = QTextEdit::event(e);
        if (!e->isAccepted() && m_input) {
            e->accept();
            return QCoreApplication::sendEvent(m_input, e) || handled;
        }
        return handled;
    }
    default:
        return QTextEdit::event(e);
    }
}

void CFxOutputWindow::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool navigation = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right
                            || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp
                            || key == Qt::Key_PageDown;
    // A modifier pressed alone stays here: the key it goes with decides (Ctrl and then C copies
    // the selection, Shift and then Up extends it), so it must not take the focus away first.
    const bool modifierAlone = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                               || key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_Super_L
                               || key == Qt::Key_Super_R || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R;
    if (modifierAlone) {
        e->accept();
        return;
    }
    // The history is text to read: cutting copies, and the keys that would delete or undo in it
    // are the command line's.
    if (e->matches(QKeySequence::Cut)) {
        copy();
        e->accept();
        return;
    }
    const bool editing = key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Z || key == Qt::Key_Y
                         || key == Qt::Key_K;
    const bool control = (mods & Qt::ControlModifier) && key != Qt::Key_V && !editing;
    if ((navigation && !(mods & ~(Qt::ShiftModifier | Qt::KeypadModifier))) || control) {
        QTextEdit::keyPressEvent(e);
        e->accept();
        return;
    }
    // Everything else is the command line's: it takes the focus, and event hands it the key.
    if (m_input)
        m_input->setFocus(Qt::OtherFocusReason);
    e->ignore();
}

void CFxOutputWindow::resizeEvent(QResizeEvent* e)
{
    QTextEdit::resizeEvent(e);
    if (QScrollBar* bar = verticalScrollBar(); bar && bar->isVisible())
        bar->setValue(bar->maximum());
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
