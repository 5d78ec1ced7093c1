#pragma once
// CFxGeometryDropTable: the geometry drags being dropped right now. A drop registers its drag
// data under an opaque token and passes only the token in the command string; the geometry-drop
// command looks the token up. A token from anywhere else (a script, a macro, an old drop) finds
// nothing.
#include <QPointer>
#include <QString>

class QMimeData;

class CFxGeometryDropTable
{
public:
    // Registers the drag data; the token stays valid until Remove.
    static QString Add(const QMimeData* data);
    static void Remove(const QString& token);
    // The drag data of a live drop, or null.
    static const QMimeData* Find(const QString& token);

    // Registers for the lifetime of the object.
    class Scope
    {
    public:
        explicit Scope(const QMimeData* data) : m_token(Add(data)) {}
        ~Scope() { Remove(m_token); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        const QString& Token() const { return m_token; }

    private:
        QString m_token;
    };
};
