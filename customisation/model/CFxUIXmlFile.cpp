#include "CFxUIXmlFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CFxUIXmlFile", text); }

QString XmlError(const QString& message, qint64 line, qint64 column, const QString& path)
{
  return Tr("Xml error: %1, line = %2, column = %3 \nwhile loading %4")
      .arg(message)
      .arg(line)
      .arg(column)
      .arg(QDir::toNativeSeparators(path));
}
} // namespace

bool CFxUIXmlFile::Read(const QString& path, QDomDocument& doc, QString& error)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = Tr("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
  }
  if (file.size() > MaxFileSize) {
    error = Tr("%1 is too large for a customisation file (%2 bytes, at most %3)")
                .arg(QDir::toNativeSeparators(path))
                .arg(file.size())
                .arg(MaxFileSize);
    return false;
  }
  const QByteArray bytes = file.readAll();

  // A first pass with the stream reader bounds the nesting before the DOM (whose building and
  // freeing recurse over the tree) ever sees the text, and checks encoding and syntax.
  QXmlStreamReader scan(bytes);
  int depth = 0;
  while (!scan.atEnd()) {
    const QXmlStreamReader::TokenType t = scan.readNext();
    if (t == QXmlStreamReader::StartElement && ++depth > MaxDepth) {
      error = XmlError(Tr("elements nested deeper than %1 levels").arg(MaxDepth), scan.lineNumber(),
                       scan.columnNumber(), path);
      return false;
    }
    if (t == QXmlStreamReader::EndElement)
      --depth;
  }
  if (scan.hasError()) {
    error = XmlError(scan.errorString(), scan.lineNumber(), scan.columnNumber(), path);
    return false;
  }

  QString message;
  int line = 0, column = 0;
  if (!doc.setContent(bytes, true, &message, &line, &column)) {
    error = XmlError(message, line, column, path);
    return false;
  }
  return true;
}

QDomElement CFxUIXmlFile::FirstBelow(const QDomElement& e, const QString& name)
{
  return e.isNull() ? QDomElement() : e.elementsByTagName(name).item(0).toElement();
}

QByteArray CFxUIXmlFile::ToBytes(const QDomDocument& doc)
{
  QDomDocument copy = doc.cloneNode(true).toDocument();
  // The declaration is written once, from here, whatever the document holds.
  for (QDomNode n = copy.firstChild(); !n.isNull(); n = n.nextSibling())
    if (n.isProcessingInstruction() && n.toProcessingInstruction().target() == QLatin1String("xml")) {
      copy.removeChild(n);
      break;
    }
  return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + copy.toByteArray(4);
}

bool CFxUIXmlFile::Write(const QString& path, const QDomDocument& doc, QString& error)
{
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath())) {
    error = Tr("Cannot create the folder %1").arg(QDir::toNativeSeparators(info.absolutePath()));
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = Tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
  }
  const QByteArray bytes = ToBytes(doc);
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    error = Tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    file.cancelWriting();
    return false;
  }
  return true;
}
