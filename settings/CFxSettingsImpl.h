#pragma once
// The settings store: a tree of groups holding typed values, bound to one XML settings file.
// Keys and group names are matched without regard to case; the file keeps the spelling they
// were first written with. The file is read on first use and written back, through a
// temporary file, when the store is synchronised or destroyed after a change.
#include "CFxSettings.h"
#include "XmlSettingsFormat.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class CFxSettingsImpl : public CFxSettings
{
public:
    // kind 0: a name resolves inside the "Profiles" folder; kind 1: inside the per-user data
    // folder. name: an existing file, a profile folder name, or empty for the fixed profile.
    CFxSettingsImpl(int kind, const QString& name, bool copy);
    ~CFxSettingsImpl() override;
    CFxSettingsImpl(const CFxSettingsImpl&) = delete;
    CFxSettingsImpl& operator=(const CFxSettingsImpl&) = delete;

    void Open();
    void Reopen();
    int GetKind() const { return m_kind; }
    QString GetName() const { return m_name; }
    bool IsCopy() const { return m_copy; }
    QString FilePath() const { return m_path; }

    // Writes the file when the store changed since it was read; true when nothing was
    // pending or the write succeeded.
    bool Sync();
    // Forgets pending changes (the file was deleted or replaced on purpose).
    void DiscardChanges() { m_dirty = false; }
    // Makes the next synchronisation write the file although no value changed.
    void MarkChanged() { m_dirty = true; }
    // True when the file existed but could not be read as a settings file.
    bool ReadFailed() const;
    // Why the file could not be read, and where ("line 3, column 7: ..."); empty when it could.
    QString ReadError() const;

    bool HasGroup(const CFxString& group) const override;
    bool Contains(const CFxString& group, const CFxString& key) const override;
    std::vector<CFxString> GetGroups(const CFxString& group) const override;
    std::vector<CFxString> GetKeys(const CFxString& group) const override;
    // 1 int, 2 64-bit, 3 double, 4 string, 5 byte array, 0 anything else or missing.
    int GetValueType(const CFxString& group, const CFxString& key) const override;
    OdResBufPtr GetResBufValue(const CFxString& group, const CFxString& key, int expectedKind) const override;
    void SetResBufValue(const CFxString& group, const CFxString& key, OdResBufPtr value) override;
    void Remove(const CFxString& group, const CFxString& key) override;
    void RemoveGroup(const CFxString& group) override;
    bool IsEmpty() const override;
    bool HasChildGroup(const CFxString& group, const CFxString& name) const override;

    QVariant GetVariant(const QString& group, const QString& key) const;
    void SetVariant(const QString& group, const QString& key, const QVariant& value);

    void SetString(const QString& group, const QString& key, const QString& value);
    QString GetString(const QString& group, const QString& key) const;
    // The stored value as text, as an engine string; empty when the key is absent.
    OdString GetOdString(const QString& group, const QString& key) const;
    void SetInt(const QString& group, const QString& key, int value);
    void SetInt(const QString& group, const QString& key, long value) { SetInt(group, key, int(value)); }
    void SetInt(const QString& group, const QString& key, unsigned int value) { SetInt(group, key, int(value)); }
    void SetInt(const QString& group, const QString& key, signed char value) { SetInt(group, key, int(value)); }
    int GetInt(const QString& group, const QString& key) const;
    void SetUInt64(const QString& group, const QString& key, quint64 value);
    void SetInt64(const QString& group, const QString& key, qint64 value);
    qint64 GetInt64(const QString& group, const QString& key) const;
    // Typed values, each stored with its own Qt type: QMetaType::Short, Bool, Long, Double and
    // ULong. The 32-bit long and unsigned long values keep their numbers unchanged in Qt's long
    // types, whatever width those have.
    void SetValue(const QString& group, const QString& key, short value);
    void SetValue(const QString& group, const QString& key, bool value);
    void SetValue(const QString& group, const QString& key, qint32 value);
    void SetValue(const QString& group, const QString& key, quint32 value);
    void SetValue(const QString& group, const QString& key, double value);
    // The stored value as T (short, bool, qint32 or double): a value of exactly that type as it
    // is, any other through Qt's conversion; 0 (false, 0.0) when the key is absent or the value
    // does not convert. A number that T cannot hold (beyond its range, or a real that is not
    // finite) is never cut to fit: it gives 0, and *fits (when asked for) is set to false.
    template <class T> T GetValue(const QString& group, const QString& key, bool* fits = nullptr) const;
    double GetDouble(const QString& group, const QString& key) const;
    void SetByteArrayValue(const QString& group, const QString& key, const QByteArray& value);
    QByteArray GetByteArrayValue(const QString& group, const QString& key) const;
    // The text read as a point with the default units formatter ("x,y[,z]", fractions, polar
    // "d<a" from the origin); (0,0) for what is no point.
    void GetPoint2d(const QString& group, const QString& key, double& x, double& y) const;

    // Every value under its full key path, spelled as stored.
    XmlSettingsMap AllValues() const;
    // Replaces the whole content (the file is written at the next synchronisation).
    void ReplaceAll(const XmlSettingsMap& values);
    // Replaces the group of this store by the same group of another store.
    void CopyGroupFrom(const CFxSettingsImpl& other, const QString& group);

    // Joins a group path and a key, dropping empty levels.
    static QString JoinKey(const QString& group, const QString& key);

private:
    struct Entry {
        QString key;
        QVariant value;
    };
    void Load() const;
    void Insert(const QString& path, const QVariant& value);
    void RemoveTree(const QString& path);
    template <class F> void ForEachBelow(const QString& path, F f) const;

    int m_kind;
    QString m_name;
    bool m_copy;
    QString m_path;
    mutable bool m_loaded = false;
    mutable bool m_readFailed = false;
    mutable QString m_readError;
    bool m_dirty = false;
    mutable QMap<QString, Entry> m_values; // by folded key path
};

template <> short CFxSettingsImpl::GetValue<short>(const QString&, const QString&, bool*) const;
template <> bool CFxSettingsImpl::GetValue<bool>(const QString&, const QString&, bool*) const;
template <> qint32 CFxSettingsImpl::GetValue<qint32>(const QString&, const QString&, bool*) const;
template <> double CFxSettingsImpl::GetValue<double>(const QString&, const QString&, bool*) const;

// The settings store of the current profile (service object, profile manager, current
// profile); null before the profiles are up.
CFxSettingsImpl* GetCurrentProfileSettings();
