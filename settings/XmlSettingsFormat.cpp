#include "XmlSettingsFormat.h"

#include "CFxBoundedFile.h"
#include "CFxIncrementalTimerHelper.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaType>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace {

const QString kListElement = QStringLiteral("list_element_");
// Groups and lists nest this deep at most; deeper ones (only a hostile file has them) are
// skipped rather than followed without bound.
const int kMaxDepth = 64;

// Characters XML 1.0 cannot carry, even as references: most control characters, U+FFFE,
// U+FFFF and surrogates without their pair.
bool IsXmlText(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20) {
            if (c != 0x9 && c != 0xA && c != 0xD)
                return false;
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= n || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if ((c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

// Text XML cannot carry is written as Base64 of its UTF-8 and named in the element's
// "encoded" attribute ("name", "value" or both), so it reads back equal.
const QString kEncoded = QStringLiteral("encoded");

QString DecodedAttribute(const QXmlStreamAttributes& attributes, const QString& name)
{
    const QString text = attributes.value(name).toString();
    const QList<QStringView> encoded = attributes.value(kEncoded).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!encoded.contains(QStringView(name)))
        return text;
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
}

QVariant ValueOf(const QByteArray& typeName, const QString& text)
{
    const QMetaType type = QMetaType::fromName(typeName);
    if (type.id() == QMetaType::QByteArray)
        return QByteArray::fromBase64(text.toLatin1());
    QVariant value(text);
    if (type.isValid() && value.canConvert(type)) {
        if (!value.convert(type))
            value = QVariant(type); // text that does not parse as the type: its zero value
    }
    return value;
}

// One open element of the file while it is read.
struct Frame {
    enum Kind { Group, List, Value, Skip } kind = Group;
    QString key;        // the key of a group's children (prefix), a list's or a value's own key
    int depth = 0;
    QVariantList list;  // a list's elements so far
    QVariant value;     // a value's value
};

// Streams the file's elements into the map: no tree is built, and the nesting is followed with
// an explicit stack, so a deep file costs time in proportion to its length and nothing more.
bool ParseXmlSettings(QXmlStreamReader& xml, XmlSettingsMap& map)
{
    std::vector<Frame> stack;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.attributes();
            Frame frame;
            if (stack.empty()) {
                rootSeen = true;
                frame.depth = 0;
                frame.key = QString();
            } else {
                const Frame& parent = stack.back();
                const QString name = DecodedAttribute(attributes, QStringLiteral("name"));
                frame.depth = parent.depth + 1;
                if (parent.kind == Frame::Skip || parent.kind == Frame::Value) {
                    frame.kind = Frame::Skip;
                } else if (parent.kind == Frame::List) {
                    // A child without a type is a group inside a list, which the format does
                    // not carry: it is skipped rather than taken as a value.
                    if (!attributes.hasAttribute(QStringLiteral("type")) || parent.depth >= kMaxDepth)
                        frame.kind = Frame::Skip;
                    frame.key = parent.key + QLatin1Char('/') + name;
                } else {
                    if (frame.depth > kMaxDepth)
                        frame.kind = Frame::Skip;
                    frame.key = parent.key.isEmpty() ? name : parent.key + QLatin1Char('/') + name;
                }
            }
            if (frame.kind != Frame::Skip && attributes.hasAttribute(QStringLiteral("type"))) {
                const QByteArray typeName = attributes.value(QStringLiteral("type")).toLatin1();
                if (QMetaType::fromName(typeName).id() == QMetaType::QVariantList) {
                    frame.kind = Frame::List;
                } else {
                    frame.kind = Frame::Value;
                    frame.value = ValueOf(typeName, DecodedAttribute(attributes, QStringLiteral("value")));
                }
            }
            stack.push_back(std::move(frame));
        } else if (token == QXmlStreamReader::EndElement) {
            Frame frame = std::move(stack.back());
            stack.pop_back();
            if (frame.kind != Frame::List && frame.kind != Frame::Value)
                continue;
            const QVariant value = frame.kind == Frame::List ? QVariant(frame.list) : frame.value;
            map.insert(frame.key, value);
            if (!stack.empty() && stack.back().kind == Frame::List)
                stack.back().list.append(value);
        }
    }
    if (!xml.hasError() && !rootSeen)
        xml.raiseError(QCoreApplication::translate("XmlSettingsFormat", "no root element"));
    return !xml.hasError();
}

// The element tree the writer builds before it streams it out; attributes keep the order
// name, type, value.
struct Node {
    bool group = true;
    QString name, type, value;
    bool hasValue = false;
    std::vector<std::unique_ptr<Node>> children;
    QHash<QString, Node*> groups, values; // by folded name

    // The child named like part (without regard to case): a group when group is set, else a
    // value element. A value and a group of one name are kept apart, so a value can never take
    // over a group's element and hide the keys below it.
    Node* child(const QString& part, bool wantGroup)
    {
        auto& index = wantGroup ? groups : values;
        const QString folded = part.toCaseFolded();
        if (Node* n = index.value(folded))
            return n;
        auto node = std::make_unique<Node>();
        node->group = wantGroup;
        node->name = part;
        Node* raw = node.get();
        children.push_back(std::move(node));
        index.insert(folded, raw);
        return raw;
    }

    void write(const QString& key, const QVariant& value)
    {
        const QStringList parts = key.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return;
        Node* current = this;
        for (int i = 0; i < parts.size(); ++i)
            current = current->child(parts[i], i < parts.size() - 1);
        current->type = value.isValid() ? QString::fromLatin1(value.metaType().name()) : QString();
        current->hasValue = false;
        if (value.metaType().id() == QMetaType::QVariantList) {
            const QVariantList list = value.toList();
            for (int i = 0; i < list.size(); ++i)
                current->write(kListElement + QString::number(i), list[i]);
        } else if (value.metaType().id() == QMetaType::QByteArray) {
            current->value = QString::fromLatin1(value.toByteArray().toBase64());
            current->hasValue = true;
        } else {
            current->value = value.toString();
            current->hasValue = true;
        }
    }

    void stream(QXmlStreamWriter& xml) const
    {
        if (children.empty())
            xml.writeEmptyElement(group ? QStringLiteral("group") : QStringLiteral("setting"));
        else
            xml.writeStartElement(group ? QStringLiteral("group") : QStringLiteral("setting"));
        const bool plainName = IsXmlText(name);
        const bool plainValue = group || !hasValue || IsXmlText(value);
        xml.writeAttribute(QStringLiteral("name"), plainName ? name : QString::fromLatin1(name.toUtf8().toBase64()));
        if (!group) {
            xml.writeAttribute(QStringLiteral("type"), type);
            if (hasValue)
                xml.writeAttribute(QStringLiteral("value"),
                                   plainValue ? value : QString::fromLatin1(value.toUtf8().toBase64()));
        }
        if (!plainName || !plainValue) {
            QStringList encoded;
            if (!plainName)
                encoded << QStringLiteral("name");
            if (!plainValue)
                encoded << QStringLiteral("value");
            xml.writeAttribute(kEncoded, encoded.join(QLatin1Char(' ')));
        }
        for (const auto& c : children)
            c->stream(xml);
        if (!children.empty())
            xml.writeEndElement();
    }
};

// Keys "L/list_element_N" below a list value L are the list's own elements, written with it.
bool IsListElementKey(const XmlSettingsMap& map, const QString& key)
{
    const int slash = key.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || !key.mid(slash + 1).startsWith(kListElement))
        return false;
    const auto it = map.constFind(key.left(slash));
    return it != map.constEnd() && it->metaType().id() == QMetaType::QVariantList;
}

bool ReadFunc(QIODevice& device, QSettings::SettingsMap& map) { return ReadXmlSettingsFile(device, map); }
bool WriteFunc(QIODevice& device, const QSettings::SettingsMap& map) { return WriteXmlSettingsFile(device, map); }

} // namespace

bool ReadXmlSettingsBytes(const QByteArray& bytes, XmlSettingsMap& map, QString* error)
{
    CFxIncrementalTimerHelper timer(CFxString("ReadXmlFile"), true, true, false);
    return ParseXmlSettingsBytes(bytes, map, error);
}

bool ParseXmlSettingsBytes(const QByteArray& bytes, XmlSettingsMap& map, QString* error)
{
    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(false);
    XmlSettingsMap read;
    if (!ParseXmlSettings(xml, read)) {
        if (error)
            *error = QCoreApplication::translate("XmlSettingsFormat", "line %1, column %2: %3")
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber())
                         .arg(xml.errorString());
        return false;
    }
    for (auto it = read.constBegin(); it != read.constEnd(); ++it)
        map.insert(it.key(), it.value());
    return true;
}

bool ReadXmlSettingsFile(QIODevice& device, XmlSettingsMap& map, QString* error)
{
    const auto* file = qobject_cast<QFile*>(&device);
    QByteArray bytes;
    if (!CFxBoundedFile::ReadAll(device, file ? file->fileName() : QString(), CFxBoundedFile::kSettingsCap, bytes, error))
        return false;
    return ReadXmlSettingsBytes(bytes, map, error);
}

bool WriteXmlSettingsFile(QIODevice& device, const XmlSettingsMap& map)
{
    CFxIncrementalTimerHelper timer(CFxString("WriteXmlFile"), true, true, false);
    Node root;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!IsListElementKey(map, it.key()))
            root.write(it.key(), it.value());
    }
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("settings"));
    for (const auto& c : root.children)
        c->stream(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

QSettings::Format RegisterXmlSettingsFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("xml"), ReadFunc, WriteFunc);
    return format;
}

bool ReadXmlSettingsPath(const QString& path, XmlSettingsMap& map, QString* error)
{
    QByteArray bytes;
    if (!CFxBoundedFile::Read(path, CFxBoundedFile::kSettingsCap, bytes, error))
        return false;
    XmlSettingsMap read;
    if (!ReadXmlSettingsBytes(bytes, read, error))
        return false;
    map = read;
    return true;
}

bool WriteXmlSettingsPath(const QString& path, const XmlSettingsMap& map)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!WriteXmlSettingsFile(file, map)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
