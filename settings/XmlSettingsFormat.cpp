#include "XmlSettingsFormat.h"

#include "CFxIncrementalTimerHelper.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QMetaType>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace {

const QString kListElement = QStringLiteral("list_element_");
// Groups and lists nest this deep at most; deeper ones (only a hostile file has them) are
// skipped rather than followed without bound.
const int kMaxDepth = 64;

QVariant ParseValueElement(const QDomElement& element, const QString& key, XmlSettingsMap& map, int depth);

void ParseXmlSettingsElement(const QDomElement& element, const QString& prefix, XmlSettingsMap& map, int depth)
{
    if (depth > kMaxDepth)
        return;
    if (element.hasAttribute(QStringLiteral("type"))) {
        map.insert(prefix, ParseValueElement(element, prefix, map, depth));
        return;
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.attribute(QStringLiteral("name"));
        ParseXmlSettingsElement(child, prefix.isEmpty() ? name : prefix + QLatin1Char('/') + name, map, depth + 1);
    }
}

QVariant ParseValueElement(const QDomElement& element, const QString& key, XmlSettingsMap& map, int depth)
{
    const QByteArray typeName = element.attribute(QStringLiteral("type")).toLatin1();
    const QMetaType type = QMetaType::fromName(typeName);
    if (type.id() == QMetaType::QVariantList) {
        QVariantList list;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            // A child without a type is a group inside a list, which the format does not
            // carry: it is skipped rather than taken as a value.
            if (!child.hasAttribute(QStringLiteral("type")))
                continue;
            if (depth >= kMaxDepth)
                continue;
            const QString childKey = key + QLatin1Char('/') + child.attribute(QStringLiteral("name"));
            const QVariant value = ParseValueElement(child, childKey, map, depth + 1);
            map.insert(childKey, value);
            list.append(value);
        }
        return list;
    }
    const QString text = element.attribute(QStringLiteral("value"));
    if (type.id() == QMetaType::QByteArray)
        return QByteArray::fromBase64(text.toLatin1());
    QVariant value(text);
    if (type.isValid() && value.canConvert(type)) {
        if (!value.convert(type))
            value = QVariant(type); // text that does not parse as the type: its zero value
    }
    return value;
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
        xml.writeAttribute(QStringLiteral("name"), name);
        if (!group) {
            xml.writeAttribute(QStringLiteral("type"), type);
            if (hasValue)
                xml.writeAttribute(QStringLiteral("value"), value);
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

bool ReadXmlSettingsFile(QIODevice& device, XmlSettingsMap& map, QString* error)
{
    CFxIncrementalTimerHelper timer(CFxString("ReadXmlFile"), true, true, false);
    QDomDocument doc;
    QString message;
    int line = 0, column = 0;
    if (!doc.setContent(&device, false, &message, &line, &column)) {
        if (error)
            *error = QCoreApplication::translate("XmlSettingsFormat", "line %1, column %2: %3").arg(line).arg(column).arg(message);
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (root.isNull()) {
        if (error)
            *error = QCoreApplication::translate("XmlSettingsFormat", "no root element");
        return false;
    }
    ParseXmlSettingsElement(root, QString(), map, 0);
    return true;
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

bool ReadXmlSettingsPath(const QString& path, XmlSettingsMap& map)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    XmlSettingsMap read;
    if (!ReadXmlSettingsFile(file, read))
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
