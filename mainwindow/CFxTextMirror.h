#pragma once
// CFxTextMirror: a copy of a text document that follows every change of it, for a second pane
// that shows the same text at its own width (a document has one layout, at the width of the
// pane that laid it out last). Each change of the source is applied to the copy as the source
// reports it (the range replaced, with its formats), so following costs what the change costs;
// a copy that no longer matches the source's length is made again whole.
#include <QObject>
#include <QPointer>
#include <QTextDocument>

class CFxTextMirror : public QObject
{
    Q_OBJECT

public:
    explicit CFxTextMirror(QObject* parent = nullptr);

    // Copies the source whole and follows it from now on; null: an empty copy that follows
    // nothing.
    void Follow(QTextDocument* source);
    QTextDocument* Source() const { return m_source; }
    QTextDocument* Copy() { return &m_copy; }
    // The times the copy was made whole (the first copy of each source included).
    int WholeCopies() const { return m_wholeCopies; }

private:
    void Changed(int position, int removed, int added);
    void CopyWhole();

    QPointer<QTextDocument> m_source;
    QTextDocument m_copy;
    QMetaObject::Connection m_connection;
    int m_wholeCopies = 0;
};
