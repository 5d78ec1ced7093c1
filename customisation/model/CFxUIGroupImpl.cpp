#include "CFxUIGroupImpl.h"

#include "CFxUIItemFactory.h"
#include "CFxUIMenuItemImpl.h"
#include "CFxUIXmlFile.h"
#include "CFxBoundedFile.h"
#include "import/LegacyMenuImporter.h"
#include "import/LegacyPaletteImporter.h"

#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxNewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
#include <QUuid>
#include <QSet>
#include <QStringDecoder>
#include <QUtf8StringView>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
using Xml = CFxUIXmlFile;
// Names tried beside a menu file for its converted group (x.xml, x-2.xml, ...).
constexpr int kMaxConvertedNames = 1000;
// From this size a file's load is large enough that what it freed is worth giving back.
constexpr qint64 kGiveBackFrom = 1024 * 1024;

// The C library keeps memory freed by a large load for later use; after one, it goes back to
// the system, so the program's size stays in proportion to what it keeps.
void GiveBackFreedMemory(const QString& path)
{
#ifdef __GLIBC__
  if (QFileInfo(path).size() >= kGiveBackFrom)
    malloc_trim(0);
#else
  Q_UNUSED(path);
#endif
}
// The section elements of "group", in the order they are written.
const char* const kSections[] = {
    "menus", "toolbars", "context_menus", "double_click_actions", "shortcut_keys", "mouse_clicks",
    "mouse_shift_clicks", "mouse_ctrl_clicks", "mouse_ctrl_shift_clicks", "tablet_menus", "tablet_clicks",
    "tablet_shift_clicks", "tablet_ctrl_clicks", "tablet_ctrl_shift_clicks", "temp_override_keys"};

// The button sections, mouse then tablet, each plain, Shift, Ctrl, Ctrl+Shift.
const char* const kButtonSections[] = {"mouse_clicks", "mouse_shift_clicks", "mouse_ctrl_clicks", "mouse_ctrl_shift_clicks",
                                       "tablet_clicks", "tablet_shift_clicks", "tablet_ctrl_clicks",
                                       "tablet_ctrl_shift_clicks"};

int ButtonSection(const QString& section)
{
  for (int i = 0; i < 8; ++i)
    if (section == QLatin1String(kButtonSections[i]))
      return i;
  return -1;
}

bool Modelled(const QString& section)
{
  return section == QLatin1String("menus") || section == QLatin1String("toolbars") ||
         section == QLatin1String("context_menus") ||
         section == QLatin1String("shortcut_keys") || section == QLatin1String("double_click_actions") ||
         section == QLatin1String("tablet_menus") || section == QLatin1String("temp_override_keys") ||
         ButtonSection(section) >= 0;
}


// Reading a group file without making it one document: a scan of the file's bytes finds the
// group's sections and where their entries lie; the entries are then made into small documents,
// a batch at a time, for the same readers the whole document would go to. Memory stays in
// proportion to a batch, not to the file (a document costs some 45 times its text), and the
// file is held once, as its UTF-8 bytes.
constexpr qsizetype kBatchBytes = 64 * 1024;

// Where a batch of a section's entries lies in the bytes, and the line and column (in
// characters, from 0, as the XML reader counts them) it starts on.
struct Batch
{
  qsizetype from = 0;
  qsizetype to = 0;
  qint64 line = 1;
  qint64 column = 0;
};

struct ScannedSection
{
  bool found = false;
  std::vector<Batch> batches;
};

class GroupScan
{
public:
  QStringList partialFiles;
  QString name;
  QString id;
  // By section name; the middle-button element is kept as one batch holding the element.
  QHash<QString, ScannedSection> sections;

  // False when the text is not in the shape this program writes (a section elsewhere than
  // straight below the group, namespaces, a document type, another encoding): the caller then
  // reads it as one document, which reads any shape. The bytes are valid UTF-8 without a
  // byte-order mark.
  bool Scan(const QByteArray& bytes);

private:
  // The batch of the bytes from..to, with the line and column of from: line breaks counted as
  // the XML reader counts them ("\r\n", "\r" and "\n" each one), characters as UTF-16 units,
  // from the last position asked for; positions are asked for in increasing order.
  Batch BatchAt(const QByteArray& bytes, qsizetype from, qsizetype to)
  {
    for (; m_counted < from; ++m_counted) {
      const uchar c = uchar(bytes.at(m_counted));
      if (c == '\n' || (c == '\r' && (m_counted + 1 >= bytes.size() || bytes.at(m_counted + 1) != '\n'))) {
        ++m_line;
        m_column = 0;
      } else if (c != '\r' && (c & 0xC0) != 0x80) {
        m_column += c >= 0xF0 ? 2 : 1; // a character beyond the first plane takes two units
      }
    }
    return Batch{ from, to, m_line, m_column };
  }
  // The byte offset of a character offset of the reader (in UTF-16 units), counted on from the
  // last one asked for (asked for in increasing order; a smaller one counts from the start).
  qsizetype ByteAt(const QByteArray& bytes, qsizetype units)
  {
    if (units < m_units)
      m_units = 0, m_byte = 0;
    while (m_units < units && m_byte < bytes.size()) {
      const uchar c = uchar(bytes.at(m_byte));
      const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      m_units += length == 4 ? 2 : 1;
      m_byte += length;
    }
    return m_units == units ? m_byte : -1;
  }
  qsizetype m_counted = 0;
  qint64 m_line = 1;
  qint64 m_column = 0;
  qsizetype m_units = 0;
  qsizetype m_byte = 0;
};

bool IsSectionName(QStringView name)
{
  if (name == QLatin1String("definitions") || name == QLatin1String("middle_button_double_click_action"))
    return true;
  for (const char* section : kSections)
    if (name == QLatin1String(section))
      return true;
  return false;
}

bool GroupScan::Scan(const QByteArray& text)
{
  QXmlStreamReader reader;
  CFxXmlPieces pieces(reader, text);
  int depth = 0;
  bool seenGroup = false, seenPartials = false;
  bool inGroup = false, inPartials = false;
  QSet<QString> seenInGroup;
  ScannedSection* section = nullptr; // the section whose entries are being gathered
  bool sectionIsElement = false;     // the middle-button element: the batch is the element
  qsizetype entryFrom = -1;
  Batch open;
  bool isOpen = false;
  while (true) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (pieces.Refilled(token))
      continue;
    if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
      return false;
    if (token == QXmlStreamReader::EndDocument)
      return true;
    if (token == QXmlStreamReader::StartDocument) {
      const QStringView encoding = reader.documentEncoding();
      if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        return false;
      continue;
    }
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      if (!reader.namespaceDeclarations().isEmpty() || reader.qualifiedName().contains(QLatin1Char(':')))
        return false;
      for (const QXmlStreamAttribute& a : reader.attributes())
        if (a.qualifiedName().contains(QLatin1Char(':')))
          return false;
      const QStringView name = reader.name();
      // The document reader takes the first element of each name below the root (and of each
      // section name below the group), at any depth: here it must be where this program puts it.
      if (depth > 1 && !seenGroup && name == QLatin1String("group")) {
        if (depth != 2)
          return false;
        seenGroup = inGroup = true;
        this->name = reader.attributes().value(QLatin1String("name")).toString();
        id = reader.attributes().value(QLatin1String("id")).toString();
        continue;
      }
      if (depth > 1 && !seenPartials && name == QLatin1String("partial_file_list")) {
        if (depth != 2)
          return false;
        seenPartials = inPartials = true;
        continue;
      }
      if (inPartials && depth == 3 && name == QLatin1String("partial_file"))
        partialFiles << reader.attributes().value(QLatin1String("file_name")).toString();
      if (inGroup && depth > 2 && IsSectionName(name) && !seenInGroup.contains(name.toString())) {
        if (depth != 3)
          return false;
        seenInGroup.insert(name.toString());
        section = &sections[name.toString()];
        section->found = true;
        sectionIsElement = name == QLatin1String("middle_button_double_click_action");
        if (!sectionIsElement)
          continue;
      } else if (!(section && !sectionIsElement && depth == 4)) {
        continue;
      }
      // An entry (or the middle-button element) starts here: at the start tag's "<" (no "<"
      // is found within a tag; the offset after a tag is exact, after text it may be one on).
      const qsizetype tagEnd = ByteAt(text, reader.characterOffset());
      entryFrom = tagEnd > 0 && tagEnd <= text.size() ? text.lastIndexOf('<', tagEnd - 1) : -1;
      if (entryFrom < 0)
        return false;
      continue;
    }
    if (token == QXmlStreamReader::EndElement) {
      const qsizetype after = ByteAt(text, reader.characterOffset());
      if (section && depth == (sectionIsElement ? 3 : 4)) {
        if (after <= entryFrom || after > text.size() || text.at(after - 1) != '>')
          return false;
        if (isOpen)
          open.to = after;
        else
          open = BatchAt(text, entryFrom, after), isOpen = true;
        // A batch takes the entries that follow until it is large enough.
        if (sectionIsElement || open.to - open.from >= kBatchBytes)
          section->batches.push_back(open), isOpen = false;
      }
      if (section && depth == 3) {
        if (isOpen)
          section->batches.push_back(open), isOpen = false;
        section = nullptr;
      }
      if (depth == 2)
        inGroup = inPartials = false;
      --depth;
    }
  }
}

} // namespace

CFxUIGroupImpl::CFxUIGroupImpl(QString name, QString fileName)
    : m_definitions(this), m_accelerators(this), m_name(std::move(name)), m_fileName(std::move(fileName))
{
  m_id = m_newId = NewGlobalUID();
  m_menus.SetGroup(this);
  m_contextMenus.SetGroup(this);
  m_toolbars.SetGroup(this);
  for (int i = 0; i < 4; ++i) {
    m_mouseButtons[i].SetGroup(this);
    m_tabletButtons[i].SetGroup(this);
  }
  m_doubleClickActions.SetGroup(this);
  m_tabletMenus.SetGroup(this);
  m_tempOverrideKeys.SetGroup(this);
}

CFxUIButtonsCollectionImpl* CFxUIGroupImpl::GetMouseButtons(int modifiers)
{
  return modifiers >= 0 && modifiers < 4 ? &m_mouseButtons[modifiers] : nullptr;
}

CFxUIButtonsCollectionImpl* CFxUIGroupImpl::GetTabletButtons(int modifiers)
{
  return modifiers >= 0 && modifiers < 4 ? &m_tabletButtons[modifiers] : nullptr;
}

CFxUIGroupImpl::~CFxUIGroupImpl()
{
  // Every item goes through the manager while the group is whole (the manager's delete looks
  // at the item's group); items go before the definitions they count uses of.
  m_menus.Clear();
  m_contextMenus.Clear();
  m_toolbars.Clear(true);
  for (int i = 0; i < 4; ++i) {
    m_mouseButtons[i].Clear();
    m_tabletButtons[i].Clear();
  }
  m_accelerators.Clear();
  m_doubleClickActions.Clear();
  m_tabletMenus.Clear();
  m_tempOverrideKeys.Clear();
  SetMiddleButtonDoubleClickAction(nullptr);
  m_definitions.DeleteAll();
}

QString CFxUIGroupImpl::NewGlobalUID() { return QUuid::createUuid().toString(QUuid::WithBraces); }

bool CFxUIGroupImpl::Load(const QString& path)
{
  m_report.clear();
  m_loadedCleanly = false;
  m_streamed = false;
  QByteArray bytes;
  QString error;
  if (!CFxUIXmlFile::ReadText(path, bytes, error)) {
    m_report << error;
    return false;
  }
  m_loadedCleanly = ReadText(std::move(bytes), path);
  if (m_loadedCleanly && IsUserMainCustomizationFile(path))
    MakeBackup(path);
  return m_loadedCleanly;
}

QString CFxUIGroupImpl::BackupPath(const QString& path)
{
  const QFileInfo info(path);
  return QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bak"));
}

bool CFxUIGroupImpl::MakeBackup(const QString& path)
{
  const QString backup = BackupPath(path);
  if (QFileInfo(backup).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
    return true;
  return QFile::exists(backup) || CFxNewFile::copy(path, backup);
}

bool CFxUIGroupImpl::IsUserMainCustomizationFile(const QString& path)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  if (!profile || path.isEmpty())
    return false;
  CFxSystemFiles* files = profile->GetSystemFiles();
  const QString menuFile = files ? files->GetMenuFile().toQString() : QString();
  return !menuFile.isEmpty() && QFileInfo(menuFile).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
}

bool CFxUIGroupImpl::LoadFile(const QString& path, CFxUIImpl* manager)
{
  const QString suffix = QFileInfo(path).suffix().toLower();
  const bool menu = suffix == QLatin1String("mnu") || suffix == QLatin1String("mns");
  const bool palette = suffix == QLatin1String("mnp");
  const bool foreign = suffix == QLatin1String("cui");
  if (!menu && !palette && !foreign && suffix != QLatin1String("xml")) {
    // Only the kinds of customisation file the program reads are opened.
    m_report.clear();
    m_loadedCleanly = false;
    m_report << QCoreApplication::translate("CFxUIGroupImpl",
                                            "%1 is not a customisation file: its extension is none of xml, cui, "
                                            "mnu, mns and mnp")
                    .arg(QDir::toNativeSeparators(path));
    return false;
  }
  if (!menu && !palette && !foreign) {
    const bool loaded = Load(path);
    GiveBackFreedMemory(path);
    return loaded;
  }
  m_report.clear();
  m_loadedCleanly = false;
  if (!HasOwnId() && palette)
    m_id = QFileInfo(path).baseName().toUpper(); // the palettes' object names need it first
  bool imported = false;
  struct GiveBack
  {
    const QString& path;
    ~GiveBack() { GiveBackFreedMemory(path); }
  } giveBack{path};
  if (menu) {
    LegacyMenuImporter importer(this, manager);
    imported = importer.Import(path);
    m_report << importer.GetReport();
  } else if (palette) {
    LegacyPaletteImporter importer;
    imported = importer.Import(path, this);
    m_report << importer.GetReport();
  } else {
    imported = LoadForeignFile(path);
  }
  if (!imported)
    return false;
  if (m_name.isEmpty())
    m_name = QFileInfo(path).baseName();
  if (!HasOwnId())
    m_id = m_name.toUpper();
  // The converted group goes to a name beside the menu file that names nothing yet: a file of
  // the user's of that name is never replaced, and a link there never written through.
  const QDir folder = QFileInfo(path).dir();
  const QString stem = QFileInfo(path).completeBaseName();
  QString xml;
  for (int n = 1; n <= kMaxConvertedNames && xml.isEmpty(); ++n) {
    const QString candidate =
        folder.filePath(n == 1 ? stem + QStringLiteral(".xml") : QStringLiteral("%1-%2.xml").arg(stem).arg(n));
    // A link counts as taken even when what it names does not exist.
    if (!QFileInfo(candidate).isSymLink() && !QFileInfo::exists(candidate))
      xml = candidate;
  }
  QString error;
  if (xml.isEmpty()) {
    m_report << QCoreApplication::translate("CFxUIGroupImpl", "No free name is left beside %1 for its group file")
                    .arg(QDir::toNativeSeparators(path));
    return false;
  }
  if (!Save(xml, error)) {
    m_report << error;
    return false;
  }
  m_fileName = xml;
  m_loadedCleanly = m_report.isEmpty();
  return true;
}

bool CFxUIGroupImpl::Save(const QString& path, QString& error) const
{
  // Streamed: a group of many entries (a large menu file converted) costs memory in proportion
  // to one entry, not to the whole file as a document would.
  return CFxUIXmlFile::WriteStreamed(path, [this](QXmlStreamWriter& writer) { StreamXml(writer); }, error);
}

bool CFxUIGroupImpl::ReadText(QByteArray bytes, const QString& path)
{
  // A file in the shape this program writes is streamed; any other is read as one document.
  const bool utf8 = QUtf8StringView(bytes).isValidUtf8();
  if (utf8 && bytes.startsWith("\xEF\xBB\xBF"))
    bytes.remove(0, 3); // a byte-order mark is no character of the text
  GroupScan scan;
  if (!utf8 || !scan.Scan(bytes)) {
    QDomDocument doc;
    QString message;
    int line = 0, column = 0;
    if (!doc.setContent(bytes, true, &message, &line, &column)) {
      m_report << CFxBoundedFile::XmlError(message, line, column, path);
      return false;
    }
    bytes.clear();
    m_fileName = path;
    return ReadXml(doc.documentElement());
  }
  m_fileName = path;
  m_streamed = true;
  m_partialFiles << scan.partialFiles;
  m_name = scan.name;
  m_id = scan.id;
  bool whole = true;
  const bool read = ReadSections([&](const QString& name, const std::function<void(const QDomElement&)>& read) {
    const auto found = scan.sections.constFind(name);
    if (found == scan.sections.constEnd() || found->batches.empty()) {
      read(QDomElement());
      return;
    }
    const bool element = name == QLatin1String("middle_button_double_click_action");
    for (const Batch& batch : found->batches) {
      // The batch below an element of the section's name, which begins on the line of the
      // file that the batch begins on: the entries keep their lines in the file for what is
      // reported of them, counted on from there, whatever number of lines went before.
      const QString open = element ? QString() : QLatin1Char('<') + name + QLatin1Char('>');
      QString part = open;
      part += QString::fromUtf8(QByteArrayView(bytes.constData() + batch.from, batch.to - batch.from));
      if (!element)
        part += QStringLiteral("</") + name + QLatin1Char('>');
      QDomDocument doc;
      QString message;
      int line = 0, column = 0;
      if (!doc.setContent(part, true, &message, &line, &column)) {
        // On the batch's first line the column is the file's after the element put before it.
        if (line == 1)
          column = int(std::max<qint64>(0, column - open.size() + batch.column));
        m_report << CFxBoundedFile::XmlError(message, line + batch.line - 1, column, path);
        whole = false;
        continue;
      }
      const CFxUIXmlFile::LineBase base(batch.line - 1);
      read(doc.documentElement());
    }
  });
  return read && whole;
}

bool CFxUIGroupImpl::ReadXml(const QDomElement& root)
{
  const QDomElement list = Xml::FirstBelow(root, QStringLiteral("partial_file_list"));
  for (QDomElement e = list.firstChildElement(QStringLiteral("partial_file")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("partial_file")))
    m_partialFiles << e.attribute(QStringLiteral("file_name"));

  const QDomElement group = Xml::FirstBelow(root, QStringLiteral("group"));
  m_name = group.attribute(QStringLiteral("name"));
  m_id = group.attribute(QStringLiteral("id"));
  return ReadSections([&group](const QString& name, const std::function<void(const QDomElement&)>& read) {
    read(Xml::FirstBelow(group, name));
  });
}

bool CFxUIGroupImpl::ReadSections(const SectionSource& source)
{
  QStringList skipped;
  auto each = [&source](const char* name, const std::function<void(const QDomElement&)>& read) {
    source(QString::fromLatin1(name), read);
  };
  // Definitions first: the other sections refer to them.
  each("definitions", [&](const QDomElement& e) { m_definitions.ReadXml(e, skipped); });
  each("menus", [&](const QDomElement& e) { m_menus.ReadXml(e, this, skipped); });
  each("context_menus", [&](const QDomElement& e) { m_contextMenus.ReadXml(e, this, skipped); });
  CFxSettings* settings = CFxUIToolbarItemImpl::CurrentProfileSettings();
  each("toolbars", [&](const QDomElement& e) { m_toolbars.ReadXml(e, this, true, settings); });
  each("shortcut_keys", [&](const QDomElement& e) { m_accelerators.ReadXml(e, this, skipped); });
  each("double_click_actions", [&](const QDomElement& e) { m_doubleClickActions.ReadXml(e, this, skipped); });
  each("tablet_menus", [&](const QDomElement& e) { m_tabletMenus.ReadXml(e, this, skipped); });
  each("temp_override_keys", [&](const QDomElement& e) { m_tempOverrideKeys.ReadXml(e, this, skipped); });
  for (int i = 0; i < 8; ++i)
    each(kButtonSections[i],
         [&](const QDomElement& e) { (i < 4 ? m_mouseButtons[i] : m_tabletButtons[i - 4]).ReadXml(e, this, skipped); });
  for (const char* name : kSections) {
    const QString section = QString::fromLatin1(name);
    if (Modelled(section))
      continue;
    each(name, [&](const QDomElement& e) {
      if (!e.isNull() && !m_keptSections.contains(section))
        m_keptSections.insert(section, m_kept.importNode(e, true).toElement());
    });
  }

  each("middle_button_double_click_action", [&](const QDomElement& middle) {
    const QString middleId = middle.attribute(QStringLiteral("id"));
    if (!middleId.isEmpty()) {
      SetMiddleButtonDoubleClickAction(m_definitions.FindById(middleId));
      if (!m_middleButton)
        skipped << QCoreApplication::translate("CFxUIImpl", "line %1: the middle-button action names the missing definition \"%2\"")
                       .arg(CFxUIXmlFile::LineOf(middle))
                       .arg(middleId);
    }
  });
  m_report << skipped;
  return skipped.isEmpty();
}

namespace {
// Writes the items of a collection to the stream through small documents, each holding a
// batch of items made by write(index, section element).
void streamItems(QXmlStreamWriter& writer, const QString& section, int count,
                 const std::function<void(int, QDomElement&)>& write)
{
  constexpr int kBatch = 256;
  writer.writeStartElement(section);
  for (int from = 0; from < count; from += kBatch) {
    QDomDocument scratch;
    QDomElement parent = scratch.createElement(section);
    for (int i = from; i < std::min(count, from + kBatch); ++i)
      write(i, parent);
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
      CFxUIXmlFile::StreamElement(writer, e);
  }
  writer.writeEndElement();
}

void streamMenus(QXmlStreamWriter& writer, const QString& section, const CFxUIMenuItemCollectionImpl& menus)
{
  writer.writeStartElement(section);
  for (int i = 0; i < menus.GetCount(); ++i)
    menus.ItemAt(i)->StreamXml(writer);
  writer.writeEndElement();
}
} // namespace

void CFxUIGroupImpl::StreamXml(QXmlStreamWriter& writer) const
{
  writer.writeStartElement(QStringLiteral("ui"));
  writer.writeStartElement(QStringLiteral("partial_file_list"));
  for (const QString& f : m_partialFiles) {
    writer.writeEmptyElement(QStringLiteral("partial_file"));
    writer.writeAttribute(QStringLiteral("file_name"), f);
  }
  writer.writeEndElement();
  writer.writeStartElement(QStringLiteral("group"));
  writer.writeAttribute(QStringLiteral("name"), m_name);
  writer.writeAttribute(QStringLiteral("id"), m_id);

  for (const char* name : kSections) {
    const QString section = QString::fromLatin1(name);
    const auto kept = m_keptSections.constFind(section);
    if (kept != m_keptSections.constEnd()) {
      CFxUIXmlFile::StreamElement(writer, *kept);
      continue;
    }
    if (section == QLatin1String("menus")) {
      streamMenus(writer, section, m_menus);
    } else if (section == QLatin1String("context_menus")) {
      streamMenus(writer, section, m_contextMenus);
    } else if (section == QLatin1String("toolbars")) {
      CFxSettings* settings = CFxUIToolbarItemImpl::CurrentProfileSettings();
      streamItems(writer, section, m_toolbars.GetCount(),
                  [this, settings](int i, QDomElement& e) { m_toolbars.ItemAt(i)->WriteXml(e, true, settings); });
    } else if (section == QLatin1String("shortcut_keys")) {
      streamItems(writer, section, m_accelerators.GetCount(),
                  [this](int i, QDomElement& e) { m_accelerators.GetAt(i)->WriteXml(e); });
    } else {
      // The small sections, each made whole.
      QDomDocument scratch;
      QDomElement e = scratch.createElement(section);
      if (section == QLatin1String("double_click_actions"))
        m_doubleClickActions.WriteXml(e);
      else if (section == QLatin1String("tablet_menus"))
        m_tabletMenus.WriteXml(e);
      else if (section == QLatin1String("temp_override_keys"))
        m_tempOverrideKeys.WriteXml(e);
      else if (const int i = ButtonSection(section); i >= 0)
        (i < 4 ? m_mouseButtons[i] : m_tabletButtons[i - 4]).WriteXml(e);
      CFxUIXmlFile::StreamElement(writer, e);
    }
  }
  writer.writeEmptyElement(QStringLiteral("middle_button_double_click_action"));
  writer.writeAttribute(QStringLiteral("id"), m_middleButton ? m_middleButton->GetId() : QString());
  const std::vector<CFxUIItemDefinitionImpl*> definitions = m_definitions.Items();
  streamItems(writer, QStringLiteral("definitions"), int(definitions.size()),
              [&definitions](int i, QDomElement& e) { definitions[size_t(i)]->WriteXml(e); });
  writer.writeEndElement();   // group
  writer.writeEndElement();   // ui
}

void CFxUIGroupImpl::WriteXml(QDomElement& root) const
{
  // The streamed text read back below root.
  QByteArray text;
  {
    QXmlStreamWriter writer(&text);
    StreamXml(writer);
  }
  QDomDocument written;
  if (!written.setContent(text))
    return;
  QDomDocument doc = root.ownerDocument();
  for (QDomNode n = written.documentElement().firstChild(); !n.isNull(); n = n.nextSibling())
    root.appendChild(doc.importNode(n, true));
}

void CFxUIGroupImpl::AddPartialFile(const QString& name)
{
  if (!m_partialFiles.contains(name))
    m_partialFiles << name;
}

void CFxUIGroupImpl::RemovePartialFile(const QString& name) { m_partialFiles.removeOne(name); }

CFxUIGroupImpl* GroupImplOf(CFxUIGroup* group) { return dynamic_cast<CFxUIGroupImpl*>(group); }

void CFxUIGroupImpl::SetMiddleButtonDoubleClickAction(CFxUIItemDefinition* handle)
{
  auto* definition = dynamic_cast<CFxUIItemDefinitionImpl*>(handle);
  if (handle && !m_definitions.Contains(definition))
    return;
  if (m_middleButton)
    m_middleButton->DecreaseUseCount();
  if (definition)
    definition->IncreaseUseCount();
  m_middleButton = definition;
}

void CFxUIGroupImpl::RegisterMenuAlias(const QString& alias, CFxUIMenuItemImpl* item)
{
  if (item && !item->GetAliases().contains(alias))
    item->AddAlias(alias);
}

CFxUIMenuItemImpl* CFxUIGroupImpl::FindMenuByAlias(const QString& name) const
{
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString alias = dot >= 0 ? name.mid(dot + 1) : name;
  if (alias.isEmpty())
    return nullptr;
  // Context menus register their aliases too ("POP0", the object-snap menu of a macro).
  CFxUIMenuItemImpl* found = m_menus.FindByAlias(alias);
  return found ? found : m_contextMenus.FindByAlias(alias);
}

CFxUIItemDefinitionImpl* CFxUIGroupImpl::AdoptDefinition(CFxUIItemDefinitionImpl* d)
{
  if (!d || d->GetGroup() == this)
    return d;
  if (CFxUIItemDefinitionImpl* own = m_definitions.FindById(d->GetId()))
    return own;
  if (!d->GetGroup() && m_definitions.Add(d))
    return d;
  // A definition of another group is copied, so this group's file carries its own.
  CFxUIItemFactory::Ptr<CFxUIItemDefinitionImpl> copy(CFxUIItemFactory::NewDefinition(d->GetId(), d->GetContext()));
  copy->SetName(d->GetName());
  copy->SetMacro(d->GetMacro());
  copy->SetDescription(d->GetDescription());
  QString resource;
  copy->SetLargeImage(d->GetLargeImage(resource), resource);
  copy->SetSmallImage(d->GetSmallImage(resource), resource);
  copy->SetGroup(this);
  if (!m_definitions.Add(copy.get()))
    return nullptr;
  return copy.release();
}
