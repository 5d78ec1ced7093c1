#include "CFxTextMirror.h"

#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>

CFxTextMirror::CFxTextMirror(QObject* parent) : QObject(parent)
{
    m_copy.setUndoRedoEnabled(false);
}

void CFxTextMirror::Follow(QTextDocument* source)
{
    if (source == m_source && m_connection)
        return;
    disconnect(m_connection);
    m_source = source;
    if (source) {
        // A document tells where it changed only once it has a layout (a pane showing it makes
        // one): one is made now, if need be, so that no change goes unseen.
        source->documentLayout();
        m_connection = connect(source, &QTextDocument::contentsChange, this, &CFxTextMirror::Changed);
    }
    CopyWhole();
}

void CFxTextMirror::CopyWhole()
{
    ++m_wholeCopies;
    m_copy.clear();
    if (!m_source)
        return;
    m_copy.setDefaultFont(m_source->defaultFont());
    QTextCursor all(m_source);
    all.select(QTextCursor::Document);
    QTextCursor(&m_copy).insertFragment(all.selection());
}

void CFxTextMirror::Changed(int position, int removed, int added)
{
    if (!m_source)
        return;
    // The range [position, position + removed) of the copy became [position, position + added)
    // of the source. The reports count the final paragraph separator, which neither document
    // lets go: the ranges end before it.
    const int copyEnd = m_copy.characterCount() - 1;
    const int sourceEnd = m_source->characterCount() - 1;
    if (position < 0 || position > copyEnd || position > sourceEnd) {
        CopyWhole();
        return;
    }
    QTextCursor target(&m_copy);
    target.beginEditBlock();
    target.setPosition(position);
    target.setPosition(std::min(position + std::max(removed, 0), copyEnd), QTextCursor::KeepAnchor);
    target.removeSelectedText();
    QTextCursor from(m_source);
    from.setPosition(position);
    from.setPosition(std::min(position + std::max(added, 0), sourceEnd), QTextCursor::KeepAnchor);
    if (from.hasSelection())
        target.insertFragment(from.selection());
    target.endEditBlock();
    if (m_copy.characterCount() != m_source->characterCount() || m_copy.blockCount() != m_source->blockCount())
        CopyWhole();
}
