/*
 * Sorts dropped files into kinds by extension and builds the LISP text that loads one.
 */
#include "CFxDropRouting.h"

#include "CFxResources.h"

#include <QFileInfo>

CFxDropRouting::Kind CFxDropRouting::ClassifyExtension(const QString& extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String("dwg") || e == QLatin1String("dxf"))
        return Drawing;
    const CFxResources resources;
    if (resources.displayLegacyFormat()) {
        // The first character, the dot in a form like ".abc", is cut off, since the extension to
        // compare has none.
        const QString legacy = resources.getLegacyFormatExtension().toQString().mid(1).toLower();
        if (!legacy.isEmpty() && e == legacy)
            return Drawing;
    }
    if (e == QLatin1String("dgn"))
        return Design;
    if (e == QLatin1String("lsp"))
        return Lisp;
    if (e == QLatin1String("scr") || e == QLatin1String("mcr"))
        return Script;
    if (e == QLatin1String("jpeg") || e == QLatin1String("jpg") || e == QLatin1String("png")
        || e == QLatin1String("bmp") || e == QLatin1String("gif"))
        return Image;
    return Refused;
}

CFxDropRouting::Kind CFxDropRouting::ClassifyName(const QString& fileName)
{
    // "PLAN.DWG" gives "DWG"; a file named just "dxf" counts as a drawing here but is refused by
    // ClassifySuffix.
    return ClassifyExtension(fileName.section(QLatin1Char('.'), -1));
}

CFxDropRouting::Kind CFxDropRouting::ClassifySuffix(const QString& path)
{
    return ClassifyExtension(QFileInfo(path).suffix());
}

QString CFxDropRouting::LispString(const QString& text)
{
    QString escaped = text;
    // Backslashes go first; otherwise those added before the quotes would be doubled too. C:\a
    // becomes C:\\a.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString CFxDropRouting::LoadExpression(const QString& path)
{
    return QStringLiteral("(LOAD ") + LispString(path) + QStringLiteral(")\n");
}
