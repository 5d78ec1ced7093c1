/*
 * Holds the settings of one XML file as a sorted map from case-folded "group/key" paths to values,
 * each with the spelling it was first stored under. Open settles the path and clears the state,
 * and the file is read only when a value is first needed. Typed setters pass through SetVariant
 * and typed getters through GetVariant. Changes stay in memory under a dirty mark until Sync,
 * called by Reopen and the destructor, writes the whole file. Groups are not stored: they exist
 * through the keys below them.
 */
#include "CFxSettingsImpl.h"

#include "CFxSettingsPrefetch.h"

#include "CFxBoundedFile.h"
#include "CFxUnitsFormatter.h"
#include "OdDxfCode.h"
#include "OdResBuf.h"
#include "ProfilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace {
// Must stay in lower case: SetVariant appends it to an already folded path when it looks for old
// elements.
const QString kListElement = QStringLiteral("list_element_");

QString Fold(const QString& s) { return s.toCaseFolded(); }

// Drops empty parts, so "/a//b/" and "a/b" name the same entry.
QString NormalizePath(const QString& path)
{
    // Nearly every key and group is given normal already (no empty part): it is handed back
    // as it is, without the parts being made and joined.
    const QLatin1Char slash('/');
    if (!path.startsWith(slash) && !path.endsWith(slash) && !path.contains(QLatin1String("//")))
        return path;
    return path.split(slash, Qt::SkipEmptyParts).join(slash);
}
} // namespace

CFxSettingsImpl::CFxSettingsImpl(int kind, const QString& name, bool copy)
    : m_kind(kind), m_name(name), m_copy(copy)
{
    Open();
}

// The result of Sync is lost here; a caller that must know whether the file was written calls Sync
// itself.
CFxSettingsImpl::~CFxSettingsImpl() { Sync(); }

// Forgets the values and the dirty mark without writing, so pending changes must be synced before.
// An existing file is taken by its name as given; otherwise the profile lookup decides. An
// absolute path that the lookup does not resolve is kept, and Sync can create the file there.
void CFxSettingsImpl::Open()
{
    QString path = m_name;
    if (m_name.isEmpty() || !QFileInfo(m_name).isFile()) {
        const QString resolved = ProfileFilePath(m_kind, m_name, m_copy);
        if (!resolved.isEmpty())
            path = resolved;
        else if (QFileInfo(m_name).isRelative())
            // A profile's name that finds no profiles folder names no file: nothing is read,
            // and nothing is written into whatever folder the program was started from.
            path.clear();
    }
    m_path = path;
    m_loaded = false;
    m_readFailed = false;
    m_dirty = false;
    m_values.clear();
}

void CFxSettingsImpl::Reopen()
{
    Sync();
    Open();
}

// Runs before each access to the values and does its work once per Open. It is const because
// reading a value may be what triggers it.
void CFxSettingsImpl::Load() const
{
    if (m_loaded)
        return;
    // Set before the reading, so a missing or damaged file is not tried again until the next Open.
    m_loaded = true;
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return;
    // The file is read up to a size cap, then the prefetched result for these bytes is asked for,
    // and they are parsed here only when there is none. On failure the map is dropped, so no
    // half-read settings get in.
    XmlSettingsMap map;
    QString error;
    QByteArray bytes;
    // The start-up's worker may have parsed these very bytes already.
    if (!CFxBoundedFile::Read(m_path, CFxBoundedFile::kSettingsCap, bytes, &error)
        || (!bytes.isEmpty() && !CFxSettingsPrefetch::Take(m_path, bytes, map)
            && !ReadXmlSettingsBytes(bytes, map, &error))) {
        // An empty file is no settings yet, not a damaged one.
        m_readFailed = true;
        m_readError = error;
        return;
    }
    // The folded key serves the lookup and the entry keeps the spelling. Of two keys that differ
    // only in case, the later one in the map replaces the earlier.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString key = NormalizePath(it.key());
        if (!key.isEmpty())
            m_values.insert(Fold(key), Entry{key, it.value()});
    }
}

// Loads first, because before the first access nothing is known about the file.
bool CFxSettingsImpl::ReadFailed() const
{
    Load();
    return m_readFailed;
}

QString CFxSettingsImpl::ReadError() const
{
    Load();
    return m_readFailed ? m_readError : QString();
}

// Answers true when there is nothing to write. On a failure the dirty mark stays, so a later call
// tries again.
bool CFxSettingsImpl::Sync()
{
    if (!m_dirty)
        return true;
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    if (m_readFailed) {
        // The file on disk could not be read: keep it beside the new one rather than lose it.
        // Each damaged file gets its own name: a second one never replaces the first.
        QString kept = m_path + QStringLiteral(".bad");
        // For "profile.xml" the names tried are "profile.xml.bad", "profile.xml.2.bad",
        // "profile.xml.3.bad" and so on. The link test is needed because exists() is false for a
        // link whose target is gone.
        for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
            kept = m_path + QStringLiteral(".%1.bad").arg(n);
        if (QFileInfo(m_path).isFile() && !QFile::copy(m_path, kept))
            return false; // the damaged file stays where it is, unreplaced
        // The damaged file now has its copy. If the write below fails, the next Sync does not make
        // a second one.
        m_readFailed = false;
    }
    if (!WriteXmlSettingsPath(m_path, AllValues()))
        return false;
    m_dirty = false;
    return true;
}

// An empty side leaves the other alone, without a stray slash. RemoveGroup relies on this when it
// passes an empty key.
QString CFxSettingsImpl::JoinKey(const QString& group, const QString& key)
{
    const QString g = NormalizePath(group), k = NormalizePath(key);
    if (g.isEmpty())
        return k;
    if (k.isEmpty())
        return g;
    return g + QLatin1Char('/') + k;
}

// The map is sorted by folded path, so the entries below a path lie together from lowerBound on.
// The slash in the prefix keeps "ab/x" out of a walk below "a", and an empty path visits every
// entry. f receives the folded rest of the path and the entry; it must not change the map being
// walked.
template <class F> void CFxSettingsImpl::ForEachBelow(const QString& path, F f) const
{
    Load();
    const QString prefix = path.isEmpty() ? QString() : Fold(path) + QLatin1Char('/');
    for (auto it = m_values.lowerBound(prefix); it != m_values.constEnd() && it.key().startsWith(prefix); ++it)
        f(it.key().mid(prefix.size()), it.value());
}

// Neither loads nor sets the dirty mark; SetVariant does both around it. A list of two stored at
// "a/b" also gives "a/b/list_element_0" and "a/b/list_element_1", and a list inside a list goes
// down the same way.
void CFxSettingsImpl::Insert(const QString& path, const QVariant& value)
{
    const QString folded = Fold(path);
    auto it = m_values.find(folded);
    if (it != m_values.end())
        it->value = value; // the spelling first written stays
    else
        m_values.insert(folded, Entry{path, value});
    // A list's elements are visible as keys below it, as when the list is read from a file.
    if (value.metaType().id() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        // Taken from the map, not from path, so the elements share the spelling under which the
        // list was first stored.
        const QString stored = m_values.value(folded).key;
        for (int i = 0; i < list.size(); ++i)
            Insert(stored + QLatin1Char('/') + kListElement + QString::number(i), list[i]);
    }
}

// Removes the entry itself and what lies below it. The dirty mark is set only when something was
// erased, so removing an absent group does not cause a write.
void CFxSettingsImpl::RemoveTree(const QString& path)
{
    Load();
    const QString folded = Fold(path);
    if (m_values.remove(folded))
        m_dirty = true;
    const QString prefix = folded + QLatin1Char('/');
    auto it = m_values.lowerBound(prefix);
    while (it != m_values.end() && it.key().startsWith(prefix)) {
        it = m_values.erase(it);
        m_dirty = true;
    }
}

void CFxSettingsImpl::SetVariant(const QString& group, const QString& key, const QVariant& value)
{
    const QString path = JoinKey(group, key);
    if (path.isEmpty())
        return;
    Load();
    // A value stored again as it is changes nothing: the file is not written for it.
    const QString folded = Fold(path);
    // The types are compared as well as the values, because QVariant can find an int and a double
    // equal; without that test a change of type would be lost. Lists skip this shortcut and are
    // stored anew.
    if (value.metaType().id() != QMetaType::QVariantList) {
        const auto same = m_values.constFind(folded);
        if (same != m_values.constEnd() && same->value.metaType() == value.metaType() && same->value == value)
            return;
    }
    // Elements of a list previously stored here belong to the old value.
    const QString prefix = folded + QLatin1Char('/') + kListElement;
    // Without this, a list of three replaced by a list of one would leave elements 1 and 2 behind.
    // Other keys below the path are kept.
    for (auto it = m_values.lowerBound(prefix); it != m_values.end() && it.key().startsWith(prefix);)
        it = m_values.erase(it);
    Insert(path, value);
    m_dirty = true;
}

// An absent key gives an invalid QVariant, which the typed getters turn into 0, false or an empty
// value.
QVariant CFxSettingsImpl::GetVariant(const QString& group, const QString& key) const
{
    Load();
    const auto it = m_values.constFind(Fold(JoinKey(group, key)));
    return it == m_values.constEnd() ? QVariant() : it->value;
}

// True only when something lies below the path: a plain value is no group, but a stored list that
// has elements counts as one.
bool CFxSettingsImpl::HasGroup(const CFxString& group) const
{
    const QString path = NormalizePath(group);
    if (path.isEmpty())
        return false;
    bool found = false;
    ForEachBelow(path, [&](const QString&, const Entry&) { found = true; });
    return found;
}

bool CFxSettingsImpl::Contains(const CFxString& group, const CFxString& key) const
{
    Load();
    const QString path = JoinKey(group, key);
    return !path.isEmpty() && m_values.contains(Fold(path));
}

// Entries of one child group are neighbours in the sorted map, so comparing with the last name is
// enough to list each once. Keys directly in the group have no slash in the rest and are passed
// over.
std::vector<CFxString> CFxSettingsImpl::GetGroups(const CFxString& group) const
{
    std::vector<CFxString> result;
    QString lastFolded;
    const QString path = NormalizePath(group);
    ForEachBelow(path, [&](const QString& rest, const Entry& e) {
        const int slash = rest.indexOf(QLatin1Char('/'));
        if (slash < 0)
            return;
        const QString folded = rest.left(slash);
        if (folded == lastFolded)
            return;
        lastFolded = folded;
        // The spelling as stored: the same level of the entry's own key.
        const int level = path.isEmpty() ? 0 : path.count(QLatin1Char('/')) + 1;
        // For the path "A/B" the level is 2, and the entry "A/B/C/d" gives "C".
        result.push_back(e.key.split(QLatin1Char('/')).value(level));
    });
    return result;
}

// Lists only the keys directly in the group, in the order of their folded names but with the
// stored spelling.
std::vector<CFxString> CFxSettingsImpl::GetKeys(const CFxString& group) const
{
    std::vector<CFxString> result;
    ForEachBelow(NormalizePath(group), [&](const QString& rest, const Entry& e) {
        if (!rest.contains(QLatin1Char('/')))
            result.push_back(e.key.section(QLatin1Char('/'), -1));
    });
    return result;
}

// Types without a case here, such as bool, short, long and lists, answer 0, as an absent key does.
int CFxSettingsImpl::GetValueType(const CFxString& group, const CFxString& key) const
{
    switch (GetVariant(group, key).metaType().id()) {
    case QMetaType::Int: return 1;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return 2;
    case QMetaType::Double: return 3;
    case QMetaType::QString: return 4;
    case QMetaType::QByteArray: return 5;
    default: return 0;
    }
}

// The stored type decides the result. expectedKind, with the same codes as GetValueType, matters
// only when the key is absent or its type has no case above; it then picks a zero or empty value
// of that kind.
OdResBufPtr CFxSettingsImpl::GetResBufValue(const CFxString& group, const CFxString& key, int expectedKind) const
{
    const QVariant v = GetVariant(group, key);
    switch (v.metaType().id()) {
    case QMetaType::Int: return OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(v.toInt()));
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return OdResBuf::newRb(OdResBuf::kDxfInt64, OdInt64(v.toLongLong()));
    case QMetaType::Double: return OdResBuf::newRb(OdResBuf::kRtDouble, v.toDouble());
    case QMetaType::QString: return OdResBuf::newRb(OdResBuf::kRtString, OdString(v.toString()));
    case QMetaType::QByteArray: {
        OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
        rb->setBytes(v.toByteArray());
        return rb;
    }
    default: break;
    }
    switch (expectedKind) {
    case 1: return OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(0));
    case 2: return OdResBuf::newRb(OdResBuf::kDxfInt64, OdInt64(0));
    case 3: return OdResBuf::newRb(OdResBuf::kRtDouble, 0.0);
    case 4: return OdResBuf::newRb(OdResBuf::kRtString, OdString());
    case 5: {
        OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
        rb->setBytes(QByteArray());
        return rb;
    }
    default: return OdResBuf::newRb(OdResBuf::kRtNone);
    }
}

// Bool and the integers up to 32 bits are all stored as int, so GetValueType answers 1 for them. A
// null buffer or a type without a case leaves the stored value alone.
void CFxSettingsImpl::SetResBufValue(const CFxString& group, const CFxString& key, OdResBufPtr value)
{
    if (value.isNull())
        return;
    switch (OdDxfCode::_getType(value->restype())) {
    case OdDxfCode::String: SetString(group, key, value->getString().toQString()); break;
    case OdDxfCode::Bool: SetInt(group, key, value->getBool() ? 1 : 0); break;
    case OdDxfCode::Integer8: SetInt(group, key, int(value->getInt8())); break;
    case OdDxfCode::Integer16: SetInt(group, key, int(value->getInt16())); break;
    case OdDxfCode::Integer32: SetInt(group, key, int(value->getInt32())); break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle: SetValue(group, key, value->getDouble()); break;
    case OdDxfCode::BinaryChunk: SetByteArrayValue(group, key, value->getBytes()); break;
    case OdDxfCode::Integer64: SetInt64(group, key, qint64(value->getInt64())); break;
    default: break;
    }
}

// Takes the key together with everything below it. With group and key both empty nothing happens,
// so a blank name cannot clear the whole file.
void CFxSettingsImpl::Remove(const CFxString& group, const CFxString& key)
{
    const QString path = JoinKey(group, key);
    if (!path.isEmpty())
        RemoveTree(path);
}

void CFxSettingsImpl::RemoveGroup(const CFxString& group) { Remove(group, CFxString()); }

bool CFxSettingsImpl::IsEmpty() const
{
    Load();
    return m_values.isEmpty();
}

// The name must be a single level: "a/b" is refused even when such a group exists.
bool CFxSettingsImpl::HasChildGroup(const CFxString& group, const CFxString& name) const
{
    const QString n = NormalizePath(name);
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && HasGroup(JoinKey(group, n));
}

void CFxSettingsImpl::SetString(const QString& g, const QString& k, const QString& v) { SetVariant(g, k, v); }
QString CFxSettingsImpl::GetString(const QString& g, const QString& k) const { return GetVariant(g, k).toString(); }
OdString CFxSettingsImpl::GetOdString(const QString& g, const QString& k) const { return OdString(GetString(g, k)); }
void CFxSettingsImpl::SetInt(const QString& g, const QString& k, int v) { SetVariant(g, k, v); }
// Text that holds a number is converted, so "12" reads as 12; other text and an absent key give 0.
int CFxSettingsImpl::GetInt(const QString& g, const QString& k) const
{
    bool ok = false;
    const int v = GetVariant(g, k).toInt(&ok);
    return ok ? v : 0;
}
void CFxSettingsImpl::SetUInt64(const QString& g, const QString& k, quint64 v) { SetVariant(g, k, v); }
void CFxSettingsImpl::SetInt64(const QString& g, const QString& k, qint64 v) { SetVariant(g, k, v); }
qint64 CFxSettingsImpl::GetInt64(const QString& g, const QString& k) const
{
    bool ok = false;
    const qint64 v = GetVariant(g, k).toLongLong(&ok);
    return ok ? v : 0;
}
void CFxSettingsImpl::SetValue(const QString& g, const QString& k, double v) { SetVariant(g, k, v); }
void CFxSettingsImpl::SetValue(const QString& g, const QString& k, short v) { SetVariant(g, k, QVariant::fromValue<short>(v)); }
void CFxSettingsImpl::SetValue(const QString& g, const QString& k, bool v) { SetVariant(g, k, QVariant(v)); }
// Stored as long, a type other than the int of SetInt, so SetVariant treats the same number stored
// through the other setter as a change.
void CFxSettingsImpl::SetValue(const QString& g, const QString& k, qint32 v) { SetVariant(g, k, QVariant::fromValue<long>(v)); }
void CFxSettingsImpl::SetValue(const QString& g, const QString& k, quint32 v) { SetVariant(g, k, QVariant::fromValue<unsigned long>(v)); }

namespace
{
// Sets fits to false only for a number outside the range of I: 70000 read as short is above 32767
// and gives 0 with fits false. An absent or non-numeric value also gives 0, but with fits true, so
// fits does not tell whether the key exists.
template <class I>
I settingsIntegerOf(const QVariant& stored, bool* fits)
{
    if (fits)
        *fits = true;
    if (stored.metaType() == QMetaType::fromType<I>())
        return stored.value<I>();
    bool ok = false;
    const qlonglong v = stored.toLongLong(&ok);
    if (!ok)
        return 0;
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) {
        if (fits)
            *fits = false;
        return 0;
    }
    return I(v);
}
} // namespace

template <>
short CFxSettingsImpl::GetValue<short>(const QString& g, const QString& k, bool* fits) const
{
    return settingsIntegerOf<short>(GetVariant(g, k), fits);
}
template <>
qint32 CFxSettingsImpl::GetValue<qint32>(const QString& g, const QString& k, bool* fits) const
{
    return settingsIntegerOf<qint32>(GetVariant(g, k), fits);
}
// By QVariant's rules the texts "0", "false" and the empty text read as false and other text as
// true; fits is true in each case.
template <>
bool CFxSettingsImpl::GetValue<bool>(const QString& g, const QString& k, bool* fits) const
{
    if (fits)
        *fits = true;
    return GetVariant(g, k).toBool();
}
// An infinite or NaN value gives 0.0 with fits false, while text that is no number gives 0.0 with
// fits true. GetDouble lacks this test and hands infinity on.
template <>
double CFxSettingsImpl::GetValue<double>(const QString& g, const QString& k, bool* fits) const
{
    bool ok = false;
    const double v = GetVariant(g, k).toDouble(&ok);
    const bool finite = !ok || std::isfinite(v);
    if (fits)
        *fits = finite;
    return ok && finite ? v : 0.0;
}
double CFxSettingsImpl::GetDouble(const QString& g, const QString& k) const
{
    bool ok = false;
    const double v = GetVariant(g, k).toDouble(&ok);
    return ok ? v : 0.0;
}
void CFxSettingsImpl::SetByteArrayValue(const QString& g, const QString& k, const QByteArray& v) { SetVariant(g, k, v); }
QByteArray CFxSettingsImpl::GetByteArrayValue(const QString& g, const QString& k) const { return GetVariant(g, k).toByteArray(); }

void CFxSettingsImpl::GetPoint2d(const QString& group, const QString& key, double& x, double& y) const
{
    // Read as a point typed with the default units, from the origin: "x,y", "x,y,z", fractions,
    // polar "d<a"; a text that is no point leaves the origin.
    OdGePoint3d point(0.0, 0.0, 0.0);
    CFxUnitsFormatter().StringToPoint(GetString(group, key), nullptr, OdGePoint3d(0.0, 0.0, 0.0), point);
    x = point.x;
    y = point.y;
}

// Gives the keys back in their stored spelling, so a file written by Sync keeps the case of its
// names.
XmlSettingsMap CFxSettingsImpl::AllValues() const
{
    Load();
    XmlSettingsMap map;
    for (const Entry& e : m_values)
        map.insert(e.key, e.value);
    return map;
}

// Loading first matters although the values are dropped at once: a load still pending would later
// put the file's entries over the new ones. It also finds out whether the old file is damaged,
// which Sync needs to know before replacing it.
void CFxSettingsImpl::ReplaceAll(const XmlSettingsMap& values)
{
    Load();
    m_values.clear();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString key = NormalizePath(it.key());
        if (!key.isEmpty())
            m_values.insert(Fold(key), Entry{key, it.value()});
    }
    m_dirty = true;
}

// Replaces the group as a whole: keys that only this object had are gone afterwards, and a group
// absent from other ends up absent here. Copying from itself is refused, because RemoveTree would
// erase the entries before they are read.
void CFxSettingsImpl::CopyGroupFrom(const CFxSettingsImpl& other, const QString& group)
{
    const QString path = NormalizePath(group);
    if (path.isEmpty() || &other == this)
        return;
    RemoveTree(path);
    other.ForEachBelow(path, [&](const QString&, const Entry& e) { m_values.insert(Fold(e.key), e); });
    m_dirty = true;
}
