/*
 * Turns a folder of D-Bus introspection files into a table of interfaces keyed by name. Load runs
 * a stream reader over each file and hands every interface element to readInterface, which
 * collects the members and cuts out the raw text. An interface enters the table only when
 * readInterface succeeds; a file that fails does not stop the next one. Get does this once for the
 * compiled-in folder, and Find looks names up in the result.
 */
#include "CFxAutomationContract.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {

// Our own files, but read as any file is: bounded in size and depth.
constexpr qint64 kMaxFileSize = 1 << 20;

// Expects the reader on the interface's start tag and on success leaves it on the matching end
// tag, so Load can go on to a following interface. Depth counts open elements: the interface is 1,
// a method, signal or property 2, an arg or annotation 3.
bool readInterface(QXmlStreamReader& xml, const QString& text, CFxAutomationInterface& iface)
{
  // Taken behind the start tag, so that the backward search for "<interface" below finds this
  // element and not a later one.
  const qint64 start = xml.characterOffset();
  iface.name = xml.attributes().value(QLatin1String("name")).toString();
  CFxAutomationMember* member = nullptr;
  int depth = 1;
  qint64 startOfElement = start;
  while (!xml.atEnd() && depth > 0) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      const QString tag = xml.name().toString();
      const QString name = xml.attributes().value(QLatin1String("name")).toString();
      if (depth == 2 && tag == QLatin1String("method")) {
        // The pointer leads into the hash and may not survive another insertion, so each new
        // member replaces it at once.
        member = &iface.methods[name];
        member->kind = CFxAutomationMember::Method;
        member->name = name;
      } else if (depth == 2 && tag == QLatin1String("signal")) {
        member = &iface.signalsByName[name];
        member->kind = CFxAutomationMember::Signal;
        member->name = name;
      } else if (depth == 2 && tag == QLatin1String("property")) {
        CFxAutomationMember& p = iface.properties[name];
        p.kind = CFxAutomationMember::Property;
        p.name = name;
        p.inSignature = xml.attributes().value(QLatin1String("type")).toString();
        const QString access = xml.attributes().value(QLatin1String("access")).toString();
        // "readwrite" contains both words and so sets both flags.
        p.readable = access.contains(QLatin1String("read"));
        p.writable = access.contains(QLatin1String("write"));
        member = &p;
      } else if (depth == 3 && tag == QLatin1String("annotation") && member) {
        const bool on = xml.attributes().value(QLatin1String("value")) == QLatin1String("true");
        if (name == QLatin1String("org.vexil.Vexil.ChangesDrawing"))
          member->changes = on;
        else if (name == QLatin1String("org.vexil.Vexil.NotSupported"))
          member->notSupported = on;
      } else if (depth == 3 && tag == QLatin1String("arg") && member && member->kind != CFxAutomationMember::Property) {
        const QString type = xml.attributes().value(QLatin1String("type")).toString();
        const QString direction = xml.attributes().value(QLatin1String("direction")).toString();
        // A method argument without a direction counts as an in-argument; a signal's arguments go
        // to the out side. In-arguments "s" and "i" give inSignature "si" and two entries in
        // inTypes.
        if (member->kind == CFxAutomationMember::Method && direction != QLatin1String("out")) {
          member->inSignature += type;
          member->inTypes << type;
        } else {
          member->outSignature += type;
          member->outTypes << type;
        }
      }
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
    }
    if (depth > 8)
      return false;
  }
  Q_UNUSED(startOfElement);
  // The element's text, for Introspect: from "<interface" to "</interface>".
  const qsizetype from = text.lastIndexOf(QLatin1String("<interface"), start);
  const qsizetype to = text.indexOf(QLatin1String("</interface>"), from);
  if (from < 0 || to < 0)
    return false;
  // sizeof counts the terminating zero: 13 - 1 = 12 characters take in the whole closing tag.
  iface.xml = text.mid(from, to - from + int(sizeof("</interface>") - 1));
  // The loop also ends where the XML breaks off, which the reader's error state tells.
  return !xml.hasError() && !iface.name.isEmpty();
}

} // namespace

QString CFxAutomationContract::ResourceFolder()
{
  return QStringLiteral(":/dbus-1/interfaces");
}

CFxAutomationContract CFxAutomationContract::Load(const QString& folder, QStringList* errors)
{
  CFxAutomationContract contract;
  const QStringList files = QDir(folder).entryList({ QStringLiteral("org.vexil.Vexil.*.xml") }, QDir::Files, QDir::Name);
  for (const QString& fileName : files) {
    QFile file(QDir(folder).filePath(fileName));
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
      if (errors)
        *errors << QCoreApplication::translate("CFxAutomationContract", "%1 cannot be read.").arg(file.fileName());
      continue;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QXmlStreamReader xml(text);
    bool read = false;
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("interface")) {
        CFxAutomationInterface iface;
        if (readInterface(xml, text, iface)) {
          // Files come in name order, so of two interfaces with the same name the later one
          // replaces the earlier.
          contract.m_interfaces.insert(iface.name, iface);
          read = true;
        }
      }
    }
    // Well-formed XML that yields no interface is reported too.
    if ((xml.hasError() || !read) && errors)
      *errors << QCoreApplication::translate("CFxAutomationContract", "%1 is not a valid interface file (line %2).")
                     .arg(file.fileName())
                     .arg(xml.lineNumber());
  }
  return contract;
}

const CFxAutomationContract& CFxAutomationContract::Get()
{
  static const CFxAutomationContract contract = Load(ResourceFolder());
  return contract;
}

// The pointer leads into this contract's table and holds only while the contract lives unchanged.
const CFxAutomationInterface* CFxAutomationContract::Find(const QString& interfaceName) const
{
  auto it = m_interfaces.constFind(interfaceName);
  return it == m_interfaces.constEnd() ? nullptr : &it.value();
}
