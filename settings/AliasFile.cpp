/*
 * Reads an alias file's text in one pass over its tokens, collecting the records and writing the
 * indented copy as it goes. Both gather in local variables and reach the caller only after the
 * whole text has parsed, so a fault halfway through leaves no partial records in map.
 */
#include "AliasFile.h"

#include "CFxBoundedFile.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

bool ReadAliasText(const QByteArray& text, const QString& path, QMap<QString, QString>& map, QByteArray& pristine,
                   QString* error)
{
    QMap<QString, QString> found;
    QByteArray copy;
    QXmlStreamReader xml(text);
    QXmlStreamWriter out(&copy);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(4);
    out.writeStartDocument();
    qint64 depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The copy has its own declaration from writeStartDocument, so the source's is not written
        // again. An Invalid token needs no break: after an error atEnd() is true, and hasError()
        // below sees it.
        if (token == QXmlStreamReader::StartDocument || token == QXmlStreamReader::DTD
            || token == QXmlStreamReader::EntityReference || token == QXmlStreamReader::Invalid)
            continue;
        if (token == QXmlStreamReader::StartElement) {
            // The copy is indented by its depth: a deeper file would cost its depth squared.
            if (++depth > CFxBoundedFile::kXmlDepth) {
                xml.raiseError(QCoreApplication::translate("AliasFile", "elements nested deeper than %1 levels")
                                   .arg(CFxBoundedFile::kXmlDepth));
                break;
            }
            // Depth 2 is a direct child of the document element: in <aliases><record alias="l"
            // command="line"/></aliases> the record gives L = LINE. A record nested deeper is
            // copied but gives no alias.
            if (depth == 2 && xml.name() == QLatin1String("record")) {
                const QXmlStreamAttributes a = xml.attributes();
                found.insert(a.value(QStringLiteral("alias")).toString().toUpper(),
                             a.value(QStringLiteral("command")).toString().toUpper());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
        out.writeCurrentToken(xml);
    }
    if (xml.hasError()) {
        if (error)
            *error = CFxBoundedFile::XmlError(xml.errorString(), xml.lineNumber(), xml.columnNumber(), path);
        pristine = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        return false;
    }
    for (auto it = found.constBegin(); it != found.constEnd(); ++it)
        map.insert(it.key(), it.value());
    pristine = copy;
    return true;
}
