#pragma once
// CFxWindowTitle: the title text of a document window: the drawing's path shortened to a
// length limit ("..." in place of middle folders), or only its file name.
#include <QString>

class CFxWindowTitle
{
public:
    // limit <= 0: the file name only (fileName); a path no longer than the limit: whole;
    // otherwise the first parts that fit, "...", and the last part.
    static QString Shorten(const QString& path, const QString& fileName, int limit, QChar separator);
    // The full title: base text, the modified-mark placeholder, the read-only note, and the
    // name of a block edited in place in front.
    static QString Build(const QString& base, bool readOnly, const QString& refEditName);
};
