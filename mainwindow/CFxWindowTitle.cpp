/*
 * Builds window title texts: Shorten cuts the middle out of a long path, Build adds the marks for
 * state.
 */
#include "CFxWindowTitle.h"

#include <QCoreApplication>
#include <QStringList>

QString CFxWindowTitle::Shorten(const QString& path, const QString& fileName, int limit, QChar separator)
{
    if (limit <= 0)
        return fileName;
    if (path.size() <= limit)
        return path;
    const QStringList parts = path.split(separator, Qt::KeepEmptyParts);
    if (parts.size() <= 2)
        return path;
    QStringList kept;
    // Counts the file name and its separator first. For C:/a/bb/ccc/file.dwg and limit 15, a goes
    // 9, 12, 14; "bb" would reach 16, so the result is C:/a/.../file.dwg. The dots are not
    // counted.
    qsizetype a = parts.last().size() + 1;
    for (qsizetype i = 0; i < parts.size() - 1; ++i) {
        const qsizetype length = parts.at(i).size();
        if (length + a >= limit)
            break;
        kept << parts.at(i);
        a += length + 1;
    }
    kept << QStringLiteral("...") << parts.last();
    return kept.join(separator);
}

QString CFxWindowTitle::Build(const QString& base, bool readOnly, const QString& refEditName)
{
    // Qt shows [*] as the modified mark, or as nothing while the window is unmodified.
    QString title = base + QStringLiteral("[*]");
    if (readOnly)
        title += QCoreApplication::translate("CFxDocumentWindow", "- Read Only");
    if (!refEditName.isEmpty())
        title = refEditName + QCoreApplication::translate("CFxDocumentWindow", "-in-") + title;
    return title;
}
