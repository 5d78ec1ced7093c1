#include "CFxUIXmlFile.h"

#include "CFxBoundedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CFxUIXmlFile", text); }

// What the file was when it was read: a document read ahead is taken only for the same file.
struct FileStamp
{
  qint64 size = -1;
  QDateTime modified;

  static FileStamp Of(const QString& path)
  {
    const QFileInfo info(path);
    return info.isFile() ? FileStamp{ info.size(), info.lastModified() } : FileStamp{};
  }
  bool operator==(const FileStamp& other) const { return size == other.size && modified == other.modified; }
};

struct Prefetched
{
  QString path;
  FileStamp stamp;
  bool parsed = false;
  // A file read ahead for a streaming reader is kept as its checked text, never as a document.
  bool asText = false;
  QByteArray text;
  QDomDocument doc;
};

// The read-ahead: the worker's files still to do and its results not yet taken, under the lock;
// a document passes from the worker to the reader only through it.
struct ReadAhead
{
  std::mutex lock;
  std::condition_variable done;
  QStringList pending;
  std::vector<Prefetched> results;
  std::thread worker;

  ~ReadAhead() { Join(); }
  void Join()
  {
    if (worker.joinable())
      worker.join();
  }
  // The worker's result for the file, waiting for it while the worker has it to do; false when
  // the file was not read ahead.
  bool Take(const QString& path, Prefetched& taken)
  {
    std::unique_lock<std::mutex> guard(lock);
    done.wait(guard, [&] { return !pending.contains(path); });
    for (auto it = results.begin(); it != results.end(); ++it)
      if (it->path == path) {
        taken = std::move(*it);
        results.erase(it);
        return true;
      }
    return false;
  }
};

ReadAhead& TheReadAhead()
{
  static ReadAhead readAhead;
  return readAhead;
}

bool ReadChecked(const QString& path, QByteArray& bytes, QString& error)
{
  // The nesting is bounded before the DOM (whose building and freeing recurse over the tree)
  // ever sees the text; encoding and syntax are checked on the way.
  return CFxBoundedFile::Read(path, CFxUIXmlFile::MaxFileSize, bytes, &error)
         && CFxBoundedFile::CheckXml(bytes, path, CFxUIXmlFile::MaxDepth, &error);
}

bool ReadFile(const QString& path, QDomDocument& doc, QString& error)
{
  QByteArray bytes;
  if (!ReadChecked(path, bytes, error))
    return false;

  QString message;
  int line = 0, column = 0;
  if (!doc.setContent(bytes, true, &message, &line, &column)) {
    error = CFxBoundedFile::XmlError(message, line, column, path);
    return false;
  }
  return true;
}

} // namespace

bool CFxUIXmlFile::Read(const QString& path, QDomDocument& doc, QString& error)
{
  Prefetched ahead;
  if (TheReadAhead().Take(path, ahead) && ahead.parsed && !ahead.asText && ahead.stamp == FileStamp::Of(path)) {
    doc = std::move(ahead.doc);
    return true;
  }
  return ReadFile(path, doc, error);
}

bool CFxUIXmlFile::ReadText(const QString& path, QByteArray& text, QString& error)
{
  Prefetched ahead;
  if (TheReadAhead().Take(path, ahead) && ahead.parsed && ahead.asText && ahead.stamp == FileStamp::Of(path)) {
    text = std::move(ahead.text);
    return true;
  }
  return ReadChecked(path, text, error);
}

void CFxUIXmlFile::Prefetch(const QStringList& paths, const QStringList& asText)
{
  ReadAhead& readAhead = TheReadAhead();
  readAhead.Join();
  {
    std::lock_guard<std::mutex> guard(readAhead.lock);
    readAhead.results.clear();
    readAhead.pending = paths;
  }
  readAhead.worker = std::thread([&readAhead, paths, asText] {
    for (const QString& path : paths) {
      Prefetched result;
      result.path = path;
      result.asText = asText.contains(path);
      // Stamped before the read: a file changed while or after it is read is read again.
      result.stamp = FileStamp::Of(path);
      QString ignored; // a fault is found again, and reported, by the reader's own read
      result.parsed = result.asText ? ReadChecked(path, result.text, ignored) : ReadFile(path, result.doc, ignored);
      std::lock_guard<std::mutex> guard(readAhead.lock);
      readAhead.results.push_back(std::move(result));
      readAhead.pending.removeOne(path);
      readAhead.done.notify_all();
    }
  });
}

void CFxUIXmlFile::DropPrefetched()
{
  ReadAhead& readAhead = TheReadAhead();
  readAhead.Join();
  std::lock_guard<std::mutex> guard(readAhead.lock);
  readAhead.results.clear();
}

namespace {
thread_local qint64 t_linesBefore = 0;
} // namespace

int CFxUIXmlFile::LineOf(const QDomNode& node)
{
  const int line = node.lineNumber();
  return line > 0 ? int(std::min<qint64>(line + t_linesBefore, std::numeric_limits<int>::max())) : line;
}

CFxUIXmlFile::LineBase::LineBase(qint64 linesBefore)
    : m_previous(t_linesBefore)
{
  t_linesBefore = std::max<qint64>(linesBefore, 0);
}

CFxUIXmlFile::LineBase::~LineBase() { t_linesBefore = m_previous; }

QDomElement CFxUIXmlFile::FirstBelow(const QDomElement& e, const QString& name)
{
  return e.isNull() ? QDomElement() : e.elementsByTagName(name).item(0).toElement();
}

QByteArray CFxUIXmlFile::ToBytes(const QDomDocument& doc)
{
  // The declaration is written once, from here, whatever the document holds: one the document
  // starts with is left out of its text (not out of a copy of the document, which would hold a
  // large document twice).
  const QDomNode first = doc.firstChild();
  if (first.isProcessingInstruction() && first.toProcessingInstruction().target() == QLatin1String("xml")) {
    QByteArray text = doc.toByteArray(4);
    const qsizetype end = text.indexOf("?>");
    if (text.startsWith("<?xml") && end > 0) {
      qsizetype from = end + 2;
      while (from < text.size() && (text[from] == '\n' || text[from] == '\r'))
        ++from;
      text.remove(0, from);
    }
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + text;
  }
  QDomDocument copy = doc;
  bool declared = false;
  for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
    declared = declared || (n.isProcessingInstruction() && n.toProcessingInstruction().target() == QLatin1String("xml"));
  if (declared) {
    // A declaration further in (never written so): taken out of a copy.
    copy = doc.cloneNode(true).toDocument();
    for (QDomNode n = copy.firstChild(); !n.isNull(); n = n.nextSibling())
      if (n.isProcessingInstruction() && n.toProcessingInstruction().target() == QLatin1String("xml")) {
        copy.removeChild(n);
        break;
      }
  }
  return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + copy.toByteArray(4);
}

namespace {
void streamChildren(QXmlStreamWriter& writer, const QDomNode& parent)
{
  for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
    if (n.isElement())
      CFxUIXmlFile::StreamElement(writer, n.toElement());
    else if (n.isCDATASection())
      writer.writeCDATA(n.toCDATASection().data());
    else if (n.isText())
      writer.writeCharacters(n.toText().data());
    else if (n.isComment())
      writer.writeComment(n.toComment().data());
    else if (n.isProcessingInstruction())
      writer.writeProcessingInstruction(n.toProcessingInstruction().target(), n.toProcessingInstruction().data());
  }
}
} // namespace

void CFxUIXmlFile::StreamElement(QXmlStreamWriter& writer, const QDomElement& element, bool close)
{
  writer.writeStartElement(element.tagName());
  const QDomNamedNodeMap attributes = element.attributes();
  for (int i = 0; i < attributes.count(); ++i) {
    const QDomAttr a = attributes.item(i).toAttr();
    writer.writeAttribute(a.name(), a.value());
  }
  // Elements nest only as deep as the program makes them (the readers bound the depth).
  streamChildren(writer, element);
  if (close)
    writer.writeEndElement();
}

bool CFxUIXmlFile::WriteStreamed(const QString& path, const std::function<void(QXmlStreamWriter&)>& write,
                                 QString& error)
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
  QXmlStreamWriter writer(&file);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(4);
  writer.writeStartDocument();
  write(writer);
  writer.writeEndDocument();
  if (writer.hasError() || !file.commit()) {
    error = Tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    file.cancelWriting();
    return false;
  }
  return true;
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
