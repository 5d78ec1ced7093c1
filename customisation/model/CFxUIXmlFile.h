#pragma once
// CFxUIXmlFile: reading and writing the customisation's XML files. Reading checks the whole
// file before the DOM is built (size, nesting depth, well-formedness, encoding), so a hostile
// file is refused with the line and column of the fault. Writing goes to a temporary file that
// replaces the old one only once everything is written.
#include "CFxBoundedFile.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <functional>

class QXmlStreamWriter;

class CFxUIXmlFile
{
public:
  // Largest customisation file read, and the deepest element nesting accepted.
  static constexpr qint64 MaxFileSize = CFxBoundedFile::kCustomisationCap;
  static constexpr int MaxDepth = CFxBoundedFile::kXmlDepth;

  // Parses the file into doc. On failure returns false and sets error to a translated text
  // naming the fault, its line and column, and the path.
  static bool Read(const QString& path, QDomDocument& doc, QString& error);
  // The file's bytes, checked as Read checks them (size, nesting depth, well-formedness,
  // encoding) but not made into a document, for a reader that streams them. Errors as Read's.
  static bool ReadText(const QString& path, QByteArray& text, QString& error);
  // Starts reading and parsing the files, one after the other, on a worker thread, so that a
  // Read of one of them soon after finds it parsed. Read takes the worker's document only while
  // the file is still the one the worker read (same size and modification time) and the worker
  // found no fault; otherwise it reads the file itself, as without the read-ahead. The files
  // also named in asText are only read and checked, for ReadText, never parsed into a document.
  static void Prefetch(const QStringList& paths, const QStringList& asText = {});
  // Waits for the worker and drops whatever nobody asked for.
  static void DropPrefetched();
  // Writes doc at path as UTF-8 with an XML declaration and an indent of 4, through a temporary
  // file; creates missing folders. On failure the old file stays and error says why.
  static bool Write(const QString& path, const QDomDocument& doc, QString& error);
  // The first element of that name below e, at any depth, in document order; null when none.
  static QDomElement FirstBelow(const QDomElement& e, const QString& name);
  // The line of the file a node was read from, for what is reported of it. A part of a file
  // read as a document of its own (a batch of a group file's entries) begins on its first line
  // in the file, not on the document's: while a LineBase is alive on this thread, its lines
  // before that line are added to the document's line number.
  static int LineOf(const QDomNode& node);
  class LineBase
  {
  public:
    explicit LineBase(qint64 linesBefore);
    ~LineBase();
    LineBase(const LineBase&) = delete;
    LineBase& operator=(const LineBase&) = delete;

  private:
    qint64 m_previous;
  };
  // The serialised text of doc as Write puts it in the file.
  static QByteArray ToBytes(const QDomDocument& doc);

  // Writing a large file without holding it whole as a document: write streams the content
  // (a writer set up as Write formats, the declaration written) to a temporary file that
  // replaces the old one once all is written; error as Write's. Parts made as small documents
  // go to the stream through StreamElement, which writes an element with its attributes and
  // children, leaving it open for more children when close is false.
  static bool WriteStreamed(const QString& path, const std::function<void(QXmlStreamWriter&)>& write, QString& error);
  static void StreamElement(QXmlStreamWriter& writer, const QDomElement& element, bool close = true);
};
