#include "CFxCommandLine.h"

#include "CFxCommandLineState.h"
#include "CFxCommandWindowImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHtmlText.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxSystemServices.h"
#include "CFxTranscriptText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// A long prompt or suffix as the line shows it: its first characters and, as the history
// tells of a folded line, how many more there are. Only the characters shown are copied.
QString foldedRichText(const QString& rich)
{
    const QStringView text(rich);
    QString shown;
    shown.reserve(CFxCommandLine::kShownCharacters + 64);
    qsizetype i = 0;
    for (; i < text.size() && shown.size() < CFxCommandLine::kShownCharacters; ++i) {
        QChar c = text[i];
        qsizetype length = 1;
        if (c == QLatin1Char('&') && CFxHtmlText::EntityAt(text.mid(i), length, c))
            i += length - 1;
        if (!CFxTranscriptText::IsBidiControl(c.unicode()))
            shown += c;
    }
    if (i >= text.size())
        return shown;
    // The characters not shown, an entity counting as the one it stands for.
    qsizetype more = text.size() - i;
    for (qsizetype at = text.indexOf(QLatin1Char('&'), i); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
        qsizetype length = 1;
        QChar c;
        if (CFxHtmlText::EntityAt(text.mid(at), length, c)) {
            more -= length - 1;
            at += length - 1;
        }
    }
    return shown + QCoreApplication::translate("CFxTranscriptText", " \u2026 (%1 more characters)").arg(more);
}

// Inserts the rich text of a prompt or suffix at the cursor, folded when it is long.
void insertRichText(QTextCursor& cursor, const QString& rich)
{
    if (rich.size() > CFxCommandLine::kShownCharacters) {
        cursor.insertText(foldedRichText(rich), QTextCharFormat());
        return;
    }
    cursor.insertHtml(QStringLiteral("<span style=\"white-space:pre-wrap\">") + rich + QStringLiteral("</span>"));
}

}  // namespace

CFxCommandLine::CFxCommandLine(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("input"));
    setUndoRedoEnabled(false);
    verticalScrollBar()->blockSignals(true);
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(false);
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CFxCommandLine::~CFxCommandLine()
{
    // A line that shows another line's text document leaves it to its owner.
    if (m_sharedDocument) {
        QTextDocument* shared = document();
        if (shared && shared->parent() != this)
            setDocument(new QTextDocument(this));
    }
}

void CFxCommandLine::ShowDocumentOf(CFxCommandLine* owner)
{
    m_documentOwner = owner == this ? nullptr : owner;
    setDocument(owner->document());
}

CFxCommandLineState* CFxCommandLine::State()
{
    return m_window ? m_window->CurrentState() : nullptr;
}

void CFxCommandLine::UpdateDisplay(bool blockInputSignals)
{
    CFxCommandLineState* state = State();
    if (!state)
        return;
    if (state->outputHeld) {
        if (m_window)
            m_window->update();
        P().inputCached = true;
        return;
    }
    ++m_rebuilds;
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    {
        const bool wasBlocked = doc->signalsBlocked();
        doc->blockSignals(true);
        doc->clear();
        cursor = QTextCursor(doc);
        if (!state->prompt.isEmpty())
            insertRichText(cursor, state->prompt);
        P().promptEnd = cursor.position();
        doc->blockSignals(wasBlocked);
    }
    const bool wasBlocked = doc->signalsBlocked();
    if (blockInputSignals)
        doc->blockSignals(true);
    // Plain text in the line's own format, not in the prompt's.
    cursor.setCharFormat(QTextCharFormat());
    cursor.insertText(state->input);
    P().inputEnd = cursor.position();
    if (!state->suffix.isEmpty())
        insertRichText(cursor, state->suffix);
    P().inputCached = true;
    P().characterCount = doc->characterCount();
    QTextCursor at(doc);
    at.setPosition(P().inputEnd);
    setTextCursor(at);
    ensureCursorVisible();
    if (blockInputSignals)
        doc->blockSignals(wasBlocked);
}

const QString& CFxCommandLine::GetInputText()
{
    CFxCommandLineState* state = State();
    if (!state)
        return m_empty;
    if (!P().inputCached) {
        state->input.clear();
        QTextCursor cursor(document());
        const int end = qMin(P().inputEnd, document()->characterCount() - 1);
        cursor.setPosition(qMin(P().promptEnd, end));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        state->input = cursor.selectedText();
        P().inputCached = true;
    }
    return state->input;
}

void CFxCommandLine::SetInputText(const QString& text, bool blockInputSignals)
{
    CFxCommandLineState* state = State();
    if (!state)
        return;
    state->input = text;
    const bool held = state->outputHeld;
    state->outputHeld = false;
    struct Restore {
        CFxCommandLineState* s;
        bool held;
        ~Restore() { s->outputHeld = held; }
    } restore{ state, held };
    UpdateDisplay(blockInputSignals);
}

void CFxCommandLine::UpdateInputEnd()
{
    const int count = document()->characterCount();
    P().inputEnd += count - P().characterCount;
    if (P().inputEnd < P().promptEnd)
        P().inputEnd = P().promptEnd;
    P().characterCount = count;
    P().inputCached = false;
}

int CFxCommandLine::GetContentHeight() const
{
    int height = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (QTextLayout* layout = block.layout())
            height = int(height + layout->boundingRect().height());
    }
    return height;
}

namespace {
CFxDocument* ActiveDocument()
{
    CFxDocumentManager* manager = GetFxSystemServices() ? GetFxSystemServices()->GetDocumentManager() : nullptr;
    return manager ? manager->GetActiveDocument() : nullptr;
}
}  // namespace

bool CFxCommandLine::TakenByTracker(const QKeyEvent& e)
{
    // The active document's trackers see every key first; a key one of them takes is not typed.
    CFxDocument* document = ActiveDocument();
    auto* input = document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetInputPointManager()) : nullptr;
    if (!input)
        return false;
    input->UpdateTrackers(e);
    return input->GetHitTestInfo().GetSkipKeyboardInput();
}

void CFxCommandLine::keyPressEvent(QKeyEvent* e)
{
    if (TakenByTracker(*e)) {
        e->accept();
        return;
    }
    // Shift+Insert pastes: the chord the line keeps for it would otherwise lose its Shift
    // below and reach the text edit as a bare Insert, which does nothing.
    if (e->key() == Qt::Key_Insert && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        paste();
        e->accept();
        return;
    }
    if (e->modifiers() & Qt::ShiftModifier) {
        QKeyEvent copy(e->type(), e->key(), Qt::NoModifier, e->text(), e->isAutoRepeat(), e->count());
        HandleKey(&copy);
    } else {
        HandleKey(e);
    }
    e->accept();
}

void CFxCommandLine::HandleKey(QKeyEvent* e)
{
    const int position = textCursor().position();
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m_window)
            m_window->CancelInput();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in a LISP expression still open (or a double-quoted text) goes on to the next
        // line: the line break stays in the typed text, which is sent once it is whole.
        if (m_window && !m_window->SendInput(GetInputText() + QStringLiteral("\n"))) {
            QTextCursor c = textCursor();
            c.setPosition(P().inputEnd);
            setTextCursor(c);
            insertPlainText(QStringLiteral("\n"));
        }
        return;
    case Qt::Key_Tab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Left:
        if (position <= P().promptEnd)
            return;
        break;
    case Qt::Key_Right:
        if (position >= P().inputEnd)
            return;
        break;
    case Qt::Key_Home: {
        QTextCursor c = textCursor();
        c.setPosition(P().promptEnd);
        setTextCursor(c);
        return;
    }
    case Qt::Key_End: {
        QTextCursor c = textCursor();
        c.setPosition(P().inputEnd);
        setTextCursor(c);
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        RecallInput(e->key() == Qt::Key_Up);
        return;
    case Qt::Key_A:
        if (e->modifiers() & Qt::ControlModifier)
            return;
        break;
    default:
        break;
    }
    // Typing never lands inside the prompt or the suffix.
    if (!e->text().isEmpty() && (position < P().promptEnd || position > P().inputEnd)) {
        QTextCursor c = textCursor();
        c.setPosition(P().inputEnd);
        setTextCursor(c);
    }
    QTextEdit::keyPressEvent(e);
}

void CFxCommandLine::RecallInput(bool previous)
{
    // The active document's histories give the earlier input of the kind now asked for; it
    // replaces the typed input without being sent. A document without a drawing recalls nothing.
    CFxDocument* document = ActiveDocument();
    CFxString text;
    if (document && document->RecallInput(previous, text))
        SetInputText(text.toQString(), true);
}

bool CFxCommandLine::ShortcutOverride(QKeyEvent* e)
{
    e->ignore();
    bool result = false;
    const Qt::KeyboardModifiers mods = e->modifiers();
    const int key = e->key();
    if (mods & Qt::ControlModifier) {
        // Ctrl+Z undoes in the drawing unless something is typed (the line keeps its text then).
        if (key == Qt::Key_A || (key == Qt::Key_Z && !GetInputText().isEmpty())) {
            e->accept();
        } else if (key == Qt::Key_Z) {
            // Left to the application's undo shortcut.
        } else if (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_Insert) {
            // Text selected in the line is copied (or cut) here; without a selection the key
            // is the drawing's (Ctrl+C copies the selected objects).
            result = QTextEdit::event(e);
            e->setAccepted(textCursor().hasSelection());
            result = result && e->isAccepted();
        } else if (key == Qt::Key_V) {
            const QMimeData* mime = QApplication::clipboard()->mimeData();
            if (mime && mime->hasText() && !mime->text().isEmpty())
                e->accept();
        } else {
            result = QTextEdit::event(e);
        }
    }
    if (mods & Qt::ShiftModifier) {
        result = QTextEdit::event(e);
        if (key == Qt::Key_Insert)
            e->accept();
    }
    if (key == Qt::Key_Delete) {
        result = QTextEdit::event(e);
        if (GetInputText().isEmpty())
            e->ignore();
    }
    // A chord the line keeps counts as handled: otherwise the event would travel on to the
    // parents and lose its acceptance, and the application's shortcut would run.
    return result || e->isAccepted();
}

bool CFxCommandLine::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride)
        return ShortcutOverride(static_cast<QKeyEvent*>(e));
    return QTextEdit::event(e);
}

void CFxCommandLine::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        e->accept();
        return;
    }
    QTextEdit::mousePressEvent(e);
}

void CFxCommandLine::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() & Qt::LeftButton) {
        e->accept();
        return;
    }
    QTextEdit::mouseMoveEvent(e);
}

void CFxCommandLine::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        int position = cursorForPosition(e->position().toPoint()).position();
        if (position < P().promptEnd)
            position = P().inputEnd;
        QTextCursor c = textCursor();
        c.setPosition(qMin(position, document()->characterCount() - 1));
        setTextCursor(c);
        e->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(e);
}

bool CFxCommandLine::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText() && !source->text().isEmpty();
}

void CFxCommandLine::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source))
        return;
    QTextCursor c = textCursor();
    if (c.position() < P().promptEnd || c.position() > P().inputEnd) {
        c.clearSelection();
        c.setPosition(P().inputEnd);
    }
    c.insertText(source->text());
    setTextCursor(c);
}

void CFxCommandLine::resizeEvent(QResizeEvent* e)
{
    QTextEdit::resizeEvent(e);
    QScrollBar* bar = verticalScrollBar();
    bar->setValue((bar->maximum() + bar->minimum()) / 2);
}
