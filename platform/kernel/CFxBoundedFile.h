#pragma once
// CFxBoundedFile: the one way the program reads a file that a user or another program gave it.
// Only regular files are read (a device, FIFO, socket or folder is refused by name, without
// blocking on it); the bytes are counted while they are read, never taken from the size the
// file reports (files under /proc report 0 bytes and give gigabytes), and a file longer than
// its format's cap is refused. XML is checked with a streaming pass that bounds the nesting
// before anything builds a tree of it. Every refusal says what is wrong and where, translated.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>

class CFxBoundedFile
{
public:
  // The caps of the formats read through this class.
  static constexpr qint64 kSettingsCap = 32 * 1024 * 1024;      // settings and profile files
  static constexpr qint64 kAliasesCap = 8 * 1024 * 1024;        // command alias files
  static constexpr qint64 kCustomisationCap = 32 * 1024 * 1024; // customisation group files
  static constexpr qint64 kProxyCap = 64 * 1024;                // the proxy file
  static constexpr qint64 kScriptCap = 64 * 1024 * 1024;        // scripts
  static constexpr int kXmlDepth = 128;                         // element nesting of any XML file

  // Opens path for reading when it names a regular file (links followed); otherwise false with
  // error naming the file and why. Never blocks on a FIFO.
  static bool Open(QFile& file, const QString& path, QString* error);
  // Reads the whole regular file at path into bytes, at most cap bytes; a longer file is
  // refused. False with error (bytes empty) when the file is refused or cannot be read.
  static bool Read(const QString& path, qint64 cap, QByteArray& bytes, QString* error);
  // Reads what is left of an open device into bytes, at most cap bytes; false when there is
  // more (error names path and the cap) or the device fails.
  static bool ReadAll(QIODevice& device, const QString& path, qint64 cap, QByteArray& bytes, QString* error);
  // Checks that bytes are well-formed XML nested at most maxDepth elements deep; false with
  // error giving the fault, its line and column, and the path.
  static bool CheckXml(const QByteArray& bytes, const QString& path, int maxDepth, QString* error);
  // The error text of a fault at a line and column of path.
  static QString XmlError(const QString& message, qint64 line, qint64 column, const QString& path);
};

// Gives an XML reader a file's bytes a piece at a time: given all of them at once, the reader
// would decode the whole file into a text of its own, twice the size of the bytes.
class CFxXmlPieces
{
public:
  static constexpr qsizetype kPiece = 64 * 1024;

  // Gives the reader the first piece; the bytes must outlive this.
  CFxXmlPieces(QXmlStreamReader& reader, const QByteArray& bytes)
      : m_reader(reader)
      , m_bytes(bytes)
  {
    Feed();
  }
  // After the reader's token: true when it stopped only for want of bytes and now has the next
  // piece (read on); false for any other token or fault.
  bool Refilled(QXmlStreamReader::TokenType token)
  {
    if (token != QXmlStreamReader::Invalid || m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError ||
        m_fed >= m_bytes.size())
      return false;
    Feed();
    return true;
  }

private:
  void Feed()
  {
    const qsizetype n = std::min(kPiece, m_bytes.size() - m_fed);
    m_reader.addData(m_bytes.mid(m_fed, n));
    m_fed += n;
  }

  QXmlStreamReader& m_reader;
  const QByteArray& m_bytes;
  qsizetype m_fed = 0;
};
