/*
 * Locates the settings files of profiles below the versioned per-user data folder and turns
 * profile names into folder names and back. ProfileFilePath builds on GetProfilesFolder and uses
 * its name as given, so a name that may hold forbidden characters has to pass through
 * MakeProfileFolderName first; ProfileNameFromFolderName undoes that encoding.
 */
#include "ProfilePaths.h"

#include "UserDataFolder.h"

#include <QDir>

QString GetProfilesFolder(int kind, bool create)
{
    const QString root = GetUserDataFolder(0, true, create, false);
    if (root.isEmpty())
        return {};
    if (kind == 1)
        return root;
    QDir dir(root);
    if (dir.exists(QStringLiteral("Profiles")) || (create && dir.mkdir(QStringLiteral("Profiles"))))
        return QDir::toNativeSeparators(root + QStringLiteral("/Profiles"));
    return {};
}

QString ProfileFilePath(int kind, const QString& name, bool copy)
{
    // Asking for a path already makes the profiles folder and a named profile's sub-folder, but
    // not the file itself.
    const QString folder = GetProfilesFolder(kind, true);
    if (folder.isEmpty())
        return {};
    const QString suffix = copy ? QStringLiteral("_copy.xml") : QStringLiteral(".xml");
    if (name.isEmpty())
        return QDir::toNativeSeparators(folder + QStringLiteral("/profile_fixed") + suffix);
    // A folder name never leaves the profiles folder nor names a nested one.
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return {};
    QDir dir(folder);
    if (!dir.exists(name) && !dir.mkdir(name))
        return {};
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name + QStringLiteral("/profile") + suffix);
}

QString MakeProfileFolderName(const QString& name)
{
    // A lone "%" cannot clash with a profile called "%", which becomes "%25".
    if (name.isEmpty())
        return QStringLiteral("%");
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|%");
    const bool onlyDots = name.count(QLatin1Char('.')) == name.size();
    QString out;
    out.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A leading dot would hide the folder from the listing of profiles.
        const bool dot = c == QLatin1Char('.') && (onlyDots || i == 0);
        // "a:b" becomes "a%3Ab", ".." becomes "%2E%2E" and ".x" becomes "%2Ex", while "a.b" stays.
        // Two digits suffice because the characters encoded here all lie below 0x80.
        if (forbidden.contains(c) || c.unicode() < 0x20 || dot)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString ProfileNameFromFolderName(const QString& folder)
{
    if (folder == QLatin1String("%"))
        return {};
    const auto digit = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'0' && u <= u'9' ? u - u'0' : u >= u'A' && u <= u'F' ? u - u'A' + 10
             : u >= u'a' && u <= u'f' ? u - u'a' + 10 : -1;
    };
    QString out;
    out.reserve(folder.size());
    for (qsizetype i = 0; i < folder.size(); ++i) {
        // Both digits must be there, so "50%" keeps its percent sign, while "a%3Ab" gives 3 * 16 +
        // 10 = 58, the colon.
        const int high = folder[i] == QLatin1Char('%') && i + 2 < folder.size() ? digit(folder[i + 1]) : -1;
        const int low = high >= 0 ? digit(folder[i + 2]) : -1;
        if (low >= 0) {
            out += QChar(char16_t(high * 16 + low));
            i += 2;
        } else {
            out += folder[i];
        }
    }
    return out;
}
