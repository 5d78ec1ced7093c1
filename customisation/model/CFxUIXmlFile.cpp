#include "CFxUIXmlFile.h"

#include "CFxBoundedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CFxUIXmlFile", text); }

} // namespace

bool CFxUIXmlFile::Read(const QString& path, QDomDocument& doc, QString& error)
{
  // The nesting is bounded before the DOM (whose building and freeing recurse over the tree)
  // ever sees the text; encoding and syntax are checked on the way.
  QByteArray bytes;
  if (!CFxBoundedFile::Read(path, MaxFileSize, bytes, &error) || !CFxBoundedFile::CheckXml(bytes, path, MaxDepth, &error))
    return false;

  QString message;
  int line = 0, column = 0;
  if (!doc.setContent(bytes, true, &message, &line, &column)) {
    error = CFxBoundedFile::XmlError(message, line, column, path);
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
