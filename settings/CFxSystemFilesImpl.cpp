/*
 * Loads file and folder locations from the "files" group of a settings store, completes them with
 * defaults and answers them by key. The table kKeys steers this: it says whether a key is a list
 * or a text, how it is read and whether it is a path. Settings live in m_text and m_list, the
 * defaults by language in m_lang; Save writes only the first two, so a default standing in for a
 * missing folder does not replace the user's setting. BuildDefaults works on what Load left and
 * therefore belongs after it, and InitSmartNewTemplate needs the template folder that
 * BuildDefaults provides.
 */
#include "CFxSystemFilesImpl.h"

#include "CFxAppDataManager.h"
#include "CFxPrivateFolder.h"
#include "CFxProfileLoadReport.h"

#include "CFxRegistryVariables.h"
#include "CFxSettingsImpl.h"
#include "CFxSupportFileHooks.h"
#include "CFxSystemServices.h"
#include "SettingsProduct.h"
#include "UserDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace {

// TextGet treats two of these specially: FOLDER answers with one trailing separator, LANG answers
// the language's default when nothing is stored. A text key of another kind is answered as stored.
enum GetKind { GET, FOLDER, LANG, LIST };
enum StoreKind { TEXT = 0, LISTKIND = 1 };

// One row for each key, found by using the Key value as index, so the rows must stand in the order
// of the Key enumeration. The name is also the key in the settings file, and changing it loses the
// stored value.
struct KeyInfo {
    const char* name;
    bool list;
    GetKind get;
    bool path;
    bool cleanSet;   // a folder set cleaned (the language-default folders, not the files)
};

// These are picked by pasting the Kind and Set words of a FX_SYSTEM_FILES row onto the prefix. A
// row with a new word does not compile until a macro for it is added here.
#define FX_SYSFILE_KIND_LIST true
#define FX_SYSFILE_KIND_TEXT false
#define FX_SYSFILE_CLEAN_CLEAN true
#define FX_SYSFILE_CLEAN_SET false
#define FX_SYSFILE_CLEAN_NONE false
#define FX_SYSFILE_CLEAN_LIST false
// Getter and Setter are ignored in this expansion. A row with Kind TEXT, Set CLEAN and Path 1, for
// example, becomes list false, path true and cleanSet true.
#define FX_SYSFILE_INFO(key, Getter, Setter, Kind, Get, Set, Path) \
    {#key, FX_SYSFILE_KIND_##Kind, Get, Path != 0, FX_SYSFILE_CLEAN_##Set},
const KeyInfo kKeys[] = {FX_SYSTEM_FILES(FX_SYSFILE_INFO)};
#undef FX_SYSFILE_INFO

const QString kGroup = QStringLiteral("files");
// Shared by all objects of the class. Only with the value 4 does k_print_settings_path take part
// in Load, Save and BuildDefaults, so the type has to be set before they run.
int g_plotStorageType = 0;

// Gives a folder exactly one trailing native separator: "/data/x//" and "/data/x" both give
// "/data/x/" where the separator is a slash. Empty text stays empty, and so does text made only of
// slashes.
QString FolderGet(const QString& stored)
{
    QString s = stored;
    while (s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\')))
        s.chop(1);
    return s.isEmpty() ? s : s + QDir::separator();
}

QString Native(const QString& s) { return QDir::toNativeSeparators(s); }

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

long CurrentLanguage()
{
    // Language 0 stands in before the registry variables exist; it is also the entry TextGet falls
    // back on.
    const CFxRegistryVariables* vars = GetRegistryVariables();
    return vars ? vars->GetLanguage() : 0;
}

QString Variable(const char* name)
{
    const CFxRegistryVariables* vars = GetRegistryVariables();
    return vars ? vars->GetText(QString::fromLatin1(name)) : QString();
}

void SetVariable(const char* name, const QString& value)
{
    if (CFxRegistryVariables* vars = GetRegistryVariables())
        vars->SetText(QString::fromLatin1(name), value);
}

QString FindSupport(const QString& name, int kind)
{
    if (CFxSystemServices* services = GetFxSystemServices()) {
        const CFxString found = services->FindSupportFile(CFxString(name), false, nullptr, kind);
        if (!found.isEmpty())
            return found.toQString();
    }
    // The bare name is the answer when there is no service object or the search finds nothing, so
    // a caller that stores the result does not end up with an empty setting.
    return name;
}

// A location the user set whose folder or file is missing (an unmounted drive, say) keeps its
// setting, and its default is used until it is back: the command line says so once a run for
// each such setting.
void TellDefaultUsed(const char* key, const QString& stored, const QString& used)
{
    static QMutex mutex;
    static QSet<QString> told;
    {
        // The lock covers only the set; it is released before the report, which therefore runs
        // without the mutex held.
        QMutexLocker lock(&mutex);
        // The stored text is part of the id, so setting the same key to another missing location
        // is reported again.
        const QString id = QString::fromLatin1(key) + QLatin1Char('\n') + stored;
        if (told.contains(id))
            return;
        told.insert(id);
    }
    CFxProfileLoadReport::Report(
        QCoreApplication::translate("CFxSystemFilesImpl",
                                    "The location \"%1\" set for %2 is missing; \"%3\" is used until it is back.")
            .arg(Native(stored), QString::fromLatin1(key), Native(used)));
}

} // namespace

void CFxSystemFilesImpl::SetPlotSettingsStorageType(int type) { g_plotStorageType = type; }
int CFxSystemFilesImpl::PlotSettingsStorageType() { return g_plotStorageType; }

std::vector<CFxString> CFxSystemFilesImpl::ListGet(Key key) const
{
    std::vector<CFxString> out;
    out.reserve(m_list[key].size());
    for (const QString& s : m_list[key])
        out.emplace_back(FolderGet(s));
    return out;
}

void CFxSystemFilesImpl::ListSet(Key key, const std::vector<CFxString>& value)
{
    // The entries are kept as given; ListGet adds the trailing separators when they are read.
    QStringList list;
    for (const CFxString& s : value)
        list << s.toQString();
    m_list[key] = list;
}

// Answers a text setting, replacing a missing location by its default without touching m_text.
// Because the check runs on each call, the user's own location is answered again as soon as it
// exists.
CFxString CFxSystemFilesImpl::TextGet(Key key) const
{
    const QString& stored = m_text[key];
    // The default of a location: its language's, else language 0's (empty when none was made).
    auto fallback = [this, key]() {
        // With language 7 current and entries only for 0 and 2, the answer is the entry of 0, not
        // that of 2.
        const auto& map = m_lang[key];
        auto it = map.find(CurrentLanguage());
        if (it == map.end())
            it = map.find(0);
        return it == map.end() ? QString() : it->second;
    };
    const bool missing = !stored.isEmpty() && !QFileInfo::exists(stored);
    switch (kKeys[key].get) {
    case FOLDER: {
        const QString used = missing ? fallback() : QString();
        // Covers both a location that exists and a missing one that has no default; either way the
        // stored folder is the best answer.
        if (used.isEmpty())
            return FolderGet(stored);
        TellDefaultUsed(kKeys[key].name, stored, used);
        return FolderGet(used);
    }
    case LANG: {
        // Nothing was set here, so the default is used silently; only a location that was set and
        // is missing gets a report.
        if (stored.isEmpty())
            return fallback();
        // A file the user named (the menu or help file) is used as named.
        const QString used = missing && kKeys[key].cleanSet ? fallback() : QString();
        if (used.isEmpty())
            return stored;
        TellDefaultUsed(kKeys[key].name, stored, used);
        return used;
    }
    default: return stored;
    }
}

void CFxSystemFilesImpl::CleanSet(Key key, const QString& value)
{
    // An empty folder stays empty (the language default then applies); "/" would name the
    // file-system root.
    m_text[key] = value.trimmed().isEmpty() ? QString() : QDir::cleanPath(value) + QLatin1Char('/');
}

// The automatic save and external reference folders live in registry variables, not in m_text.
// Without registry variables the getters answer empty text and the setters do nothing.
CFxString CFxSystemFilesImpl::GetAutoSavePath() const { return FolderGet(Variable("SAVEFILEPATH")); }
void CFxSystemFilesImpl::SetAutoSavePath(const CFxString& value) { SetVariable("SAVEFILEPATH", value.toQString()); }
CFxString CFxSystemFilesImpl::GetTempXrefPath() const { return FolderGet(Variable("XLOADPATH")); }
void CFxSystemFilesImpl::SetTempXrefPath(const CFxString& value) { SetVariable("XLOADPATH", value.toQString()); }
CFxString CFxSystemFilesImpl::GetApplicationFilePath() const { return QCoreApplication::applicationFilePath(); }
CFxString CFxSystemFilesImpl::GetUserDataRoot() const { return GetUserDataFolder(0, true, false, false); }

// Replaces the texts and lists by those of the store. A store without the group empties them,
// which BuildDefaults then takes as unset.
void CFxSystemFilesImpl::Load(const CFxSettingsImpl* settings)
{
    const bool has = settings->HasGroup(kGroup);
    for (int k = 0; k < KeyCount; ++k) {
        // Skipped here and in Save alike, so with another storage type the value in the settings
        // file is neither read nor overwritten.
        if (k == k_print_settings_path && g_plotStorageType != 4)
            continue;
        const QString text = has ? settings->GetString(kGroup, QString::fromLatin1(kKeys[k].name)) : QString();
        if (!kKeys[k].list) {
            m_text[k] = text;
            continue;
        }
        QStringList list;
        // Empty parts and repeats that differ only in case are dropped and the first spelling is
        // kept: "a;B;;b" gives a and B.
        for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!list.contains(part, Qt::CaseInsensitive))
                list << part;
        }
        m_list[k] = list;
    }
}

// Writes the stored texts rather than the answers of TextGet, so a location on an unmounted drive
// is still in the file when the drive returns.
void CFxSystemFilesImpl::Save(CFxSettingsImpl* settings) const
{
    for (int k = 0; k < KeyCount; ++k) {
        if (k == k_print_settings_path && g_plotStorageType != 4)
            continue;
        QString text;
        if (kKeys[k].list) {
            QStringList parts;
            for (const QString& s : m_list[k])
                parts << Native(s);
            text = parts.join(QLatin1Char(';'));
        } else {
            // Texts that are not paths (a URL, an id) keep their slashes.
            text = kKeys[k].path ? Native(m_text[k]) : m_text[k];
        }
        settings->SetString(kGroup, QString::fromLatin1(kKeys[k].name), text);
    }
}

// ---- defaults ----

QString CFxSystemFilesImpl::MakeAbsolutePath(const QString& path)
{
    if (QDir::isAbsolutePath(path))
        return Native(path);
    // A relative path counts from the program's folder, not from the current directory: "../Fonts"
    // with the program in "/opt/app/bin" gives "/opt/app/Fonts". Cleaning also removes a trailing
    // slash.
    return Native(QDir::cleanPath(ApplicationDirPath() + QLatin1Char('/') + path));
}

QString CFxSystemFilesImpl::ProvideUserFolder(const QString& userFolder, const QString& defaultSource,
                                              bool copyDefaults, bool usePreviousVersion)
{
    // An empty base means there is no user data folder; callers then receive empty text instead of
    // a path starting at the root.
    const QString base = GetUserDataFolder(0, true, true, usePreviousVersion);
    if (base.isEmpty())
        return {};
    const QString result = Native(base + QLatin1Char('/') + userFolder);
    if (!userFolder.isEmpty() && !QFileInfo::exists(result))
        QDir().mkpath(result);
    // Defaults are copied only while the folder holds no files, so files the user changed are not
    // overwritten by a later run. Subfolders do not count: a folder that has only subfolders is
    // filled too.
    if (copyDefaults && QDir(result).entryList(QDir::Files).isEmpty())
        CopyFolderTree(QDir::cleanPath(ApplicationDirPath() + QLatin1Char('/') + defaultSource), result);
    return result;
}

QString CFxSystemFilesImpl::GetUserLanguageFolder(const QString& userFolder, long language, bool usePreviousVersion)
{
    return UserLanguageFolderIn(GetUserDataFolder(0, true, true, usePreviousVersion), userFolder, language);
}

QString CFxSystemFilesImpl::UserLanguageFolderIn(const QString& base, const QString& userFolder, long language)
{
    const QString folder = Native(base + QLatin1Char('/') + userFolder);
    if (base.isEmpty() || !QFileInfo::exists(folder))
        return {};
    // The language's own folder is tried first, then that of language 2, and last the folder above
    // them. A language folder is answered with a trailing separator, the folder above as it was
    // composed.
    for (long lang : {language, 2L}) {
        const QString candidate = Native(QDir::cleanPath(folder + QLatin1Char('/') + LanguageFolderName(lang)) + QLatin1Char('/'));
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return folder;
}

QString CFxSystemFilesImpl::FindHelpFile(const QString& helpFolder, long language)
{
    // Language -1 searches the help folder itself instead of a language's folder in it.
    const QString path = Native(language == -1 ? helpFolder : helpFolder + QLatin1Char('/') + LanguageFolderName(language));
    const QDir dir(path);
    if (!dir.exists())
        return {};
    // The listing is unsorted, so with several help files in the folder the file system's order
    // decides which is used.
    const QStringList files = dir.entryList({QStringLiteral("*.chm"), QStringLiteral("*.hlp")},
                                            QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    return files.isEmpty() ? QString() : Native(dir.absolutePath() + QLatin1Char('/') + files.first());
}

// A single missing folder makes the whole list count as missing. BuildDefaults then appends the
// defaults behind the user's entries, which stay in place.
bool CFxSystemFilesImpl::IsMissingList(Key key) const
{
    if (m_list[key].isEmpty())
        return true;
    for (const QString& s : m_list[key]) {
        if (!FolderExists(s))
            return true;
    }
    return false;
}

bool CFxSystemFilesImpl::IsMissingFolder(Key key) const
{
    // Asks TextGet and not m_text, so a missing location whose default exists does not count as
    // missing. The question can therefore also trigger the report about the default.
    const QString v = TextGet(key).toQString();
    return v.isEmpty() || !QFileInfo::exists(v);
}

// Provides the folder of one SystemFolderNames row and records it as default for language 0, with
// differing folders for languages 1 to 20. Nothing happens while the location in use exists.
void CFxSystemFilesImpl::LanguageDefaults(Key key, int row)
{
    const SystemFolderRow& r = SystemFolderNames[row];
    if (!IsMissingFolder(key))
        return;
    const QString v = ProvideUserFolder(QString::fromLatin1(r.userFolder), QString::fromLatin1(r.defaultSource),
                                        r.copied, r.previousVersion);
    m_lang[key][0] = v;
    // The user data folder is found once for all the languages, and a language's folder, which
    // depends on the language only through its folder's name, once for each name.
    const QString base = GetUserDataFolder(0, true, true, r.previousVersion);
    QHash<QString, QString> byFolderName;
    for (long lang = 1; lang <= 20; ++lang) {
        const QString name = LanguageFolderName(lang);
        auto found = byFolderName.constFind(name);
        if (found == byFolderName.constEnd())
            found = byFolderName.insert(name, UserLanguageFolderIn(base, QString::fromLatin1(r.userFolder), lang));
        // A language with neither its own folder nor that of language 2 gets the plain folder
        // back, the same text as v. It needs no entry, since TextGet falls back on entry 0.
        if (*found != v)
            m_lang[key][lang] = *found;
    }
}

void CFxSystemFilesImpl::FolderDefault(Key key, const QString& value)
{
    // An unset folder takes the default; one set but missing keeps its setting and the getter
    // answers the default while it is missing.
    if (m_text[key].isEmpty())
        m_text[key] = value;
    else if (!QFileInfo::exists(m_text[key]))
        m_lang[key][0] = value;
}

// Fills in what is unset or missing and creates the user's folders on the way. The order matters:
// the drawings list has to be complete before the plot file, wblock and xref locations, which are
// derived from its first folder.
void CFxSystemFilesImpl::BuildDefaults()
{
    auto provideRow = [](int row) {
        const SystemFolderRow& r = SystemFolderNames[row];
        return ProvideUserFolder(QString::fromLatin1(r.userFolder), QString::fromLatin1(r.defaultSource), r.copied,
                                 r.previousVersion);
    };
    // Appends folders that are not in the list yet, so repeated runs add nothing twice.
    auto appendNew = [](QStringList& list, const QStringList& add) {
        for (const QString& a : add) {
            bool present = false;
            // Both sides get the same trailing separator before the comparison, so "/Data/Fonts"
            // and "/data/fonts/" count as one folder. An added folder is in the list for the next
            // round, so repeats within add are caught too.
            for (const QString& s : list)
                present = present || FolderGet(s).compare(FolderGet(a), Qt::CaseInsensitive) == 0;
            if (!a.isEmpty() && !present)
                list << a;
        }
    };
    // The progress reports one step per location family; it stays hidden unless enabled.
    CFxAppDataManager* progress = CFxAppDataManager::instance();
    auto step = [progress](int count = 1) {
        for (int i = 0; progress && i < count; ++i)
            progress->Step();
    };
    if (progress) {
        progress->SetStepCount(g_plotStorageType == 4 ? 29 : 28);
        progress->Start();
    }
    const QString appDir = ApplicationDirPath();
    // With an empty folder name this is the user data folder itself; nothing is copied into it.
    const QString root = ProvideUserFolder(QString(), QString(), false, false);

    // Support, menus, fonts.
    if (IsMissingList(k_support_paths)) {
        // The user's folder comes ahead of the installation's, and the additional paths come last.
        // The font list below puts the installation's folder first.
        QStringList add{provideRow(0),
                        Native(QDir::cleanPath(appDir + QStringLiteral("/../Default Files/Support/")) + QLatin1Char('/'))};
        for (const QString& part : m_additionalSupportPaths.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            add << MakeAbsolutePath(Native(QDir::cleanPath(part + QLatin1Char('/')) + QLatin1Char('/')));
        appendNew(m_list[k_support_paths], add);
    }
    step();
    if (IsMissingList(k_menus_paths))
        appendNew(m_list[k_menus_paths], {provideRow(1)});
    step();
    if (IsMissingList(k_fonts_paths))
        appendNew(m_list[k_fonts_paths],
                  {Native(QDir::cleanPath(appDir + QStringLiteral("/../Fonts/")) + QLatin1Char('/')), provideRow(2)});
    LanguageDefaults(k_plot_style_tables_path, 3);
    LanguageDefaults(k_multiline_style_path, 4);
    LanguageDefaults(k_linetypes_path, 5);
    step(4);

    // Drawings.
    if (IsMissingList(k_drawings_paths)) {
        const QString drawings = Native(QStringLiteral("%1/My Drawings/").arg(Variable("MYDOCUMENTSPREFIX")));
        QDir().mkpath(drawings);
        appendNew(m_list[k_drawings_paths], {drawings});
    }
    // An empty list gives empty text here, and the uses below test for that.
    const QString firstDrawings = m_list[k_drawings_paths].value(0);
    step();

    // Temporary folder: reset when the system's temporary folder changed since the last run.
    bool tempChanged = false;
    if (FixedProfileSettings* fixed = GetFixedProfileSettings()) {
        // The old value must be read before the next line overwrites it. On a first run it is
        // empty, which differs from the system's folder and so counts as a change.
        const QString previous = fixed->GetString(QStringLiteral("system"), QStringLiteral("previous_temppath"));
        fixed->SetString(QStringLiteral("system"), QStringLiteral("previous_temppath"), QDir::tempPath());
        tempChanged = previous.compare(QDir::tempPath(), Qt::CaseInsensitive) != 0;
    }
    // The program's temporary files are the user's own: a folder another user can write (the
    // shared temporary folder, another user's folder or link of the same name) is never used.
    const QString userTemp = CFxPrivateFolder::UserTempFolder();
    if (tempChanged || IsMissingFolder(k_temp_path) || !CFxPrivateFolder::IsPrivate(m_text[k_temp_path]))
        m_text[k_temp_path] = userTemp.isEmpty() ? QString() : Native(userTemp + QLatin1Char('/') + ProgramName() + QStringLiteral("_temp"));
    // Empty text from Make means the folder cannot be used, so the setting is emptied and no file
    // is held open in it.
    if (CFxPrivateFolder::Make(m_text[k_temp_path]).isEmpty())
        m_text[k_temp_path].clear();
    // The running program keeps a file open in its temporary folder.
    if (CFxSupportFileHooks::holdTempFile && !m_text[k_temp_path].isEmpty())
        CFxSupportFileHooks::holdTempFile(GetTempPath().toQString());
    step(2);

    // Help.
    if (!m_text[k_help_file].isEmpty() && !QFileInfo::exists(m_text[k_help_file]))
        m_text[k_help_file].clear();
    const QString helpFolder = QDir::cleanPath(appDir + QStringLiteral("/../Help/"));
    const QString helpName = CurrentHelpFileName();
    // A help file name from CurrentHelpFileName wins over the stored setting, and no languages are
    // searched.
    if (!helpName.isEmpty()) {
        m_text[k_help_file] = Native(helpFolder + QLatin1Char('/') + helpName);
    } else {
        // The default is looked for in the folder of language 0, then in that of language 2, then
        // in the help folder itself.
        QString a = FindHelpFile(helpFolder, 0);
        if (a.isEmpty())
            a = FindHelpFile(helpFolder, 2);
        if (a.isEmpty())
            a = FindHelpFile(helpFolder, -1);
        m_lang[k_help_file][0] = a;
        for (long lang = 1; lang <= 20; ++lang) {
            const QString f = FindHelpFile(helpFolder, lang);
            if (a.isEmpty() && !f.isEmpty()) {
                a = f;
                m_lang[k_help_file][lang] = f;
            } else if (!f.isEmpty() && f != a) {
                m_lang[k_help_file][lang] = f;
            }
        }
    }
    QDir().mkpath(helpFolder);

    step();

    // Plot file, wblock, automatic save.
    if ((m_text[k_plot_file].isEmpty() || !QFileInfo(m_text[k_plot_file]).isFile()) && !firstDrawings.isEmpty())
        m_text[k_plot_file] = FolderGet(firstDrawings) + QLatin1Char('.');
    if (!firstDrawings.isEmpty())
        FolderDefault(k_wblock_path, firstDrawings);
    if (GetRegistryVariables()) {
        const QString autosave = GetAutoSavePath().toQString();
        // The folder must exist and be private to the user; otherwise one is made below the user's
        // temporary folder. If that is not possible the variable is set to empty text rather than
        // left on a folder others can write to.
        if (autosave.isEmpty() || !QFileInfo::exists(autosave) || !CFxPrivateFolder::IsPrivate(autosave)) {
            const QString userTemp = CFxPrivateFolder::UserTempFolder();
            const QString folder = userTemp.isEmpty() ? QString()
                : CFxPrivateFolder::Make(userTemp + QLatin1Char('/') + ProgramName() + QStringLiteral("_autosave"));
            SetAutoSavePath(Native(folder));
        } else {
            // The getter has put one trailing separator on the path, so this stores the variable
            // in that form.
            SetAutoSavePath(autosave);
        }
    }

    step(3);

    // Aliases, workspaces.
    LanguageDefaults(k_alias_path, 9);
    if (IsMissingList(k_workspace_path))
        appendNew(m_list[k_workspace_path], {provideRow(10)});
    step(2);

    // Dictionaries and font files.
    if (m_text[k_text_editor].isEmpty())
        m_text[k_text_editor] = QStringLiteral("Internal");
    if (m_text[k_main_dictionary].isEmpty())
        m_text[k_main_dictionary] = QStringLiteral("enu");
    // If the search fails, the plain file name is stored. It is not empty, so later runs leave it
    // alone and do not search again.
    if (m_text[k_custom_dictionary].isEmpty())
        m_text[k_custom_dictionary] = FindSupport(QStringLiteral("sample.cus"), 0);
    if (m_text[k_alt_font_file].isEmpty())
        m_text[k_alt_font_file] = QStringLiteral("tvsimp.shx");
    if (m_text[k_font_file_map].isEmpty())
        m_text[k_font_file_map] = FindSupport(QStringLiteral("fonts.fmp"), 8);
    step(5);

    // Main customisation file by language (always recomputed).
    {
        // Besides giving the path, this creates the folder and fills it with the shipped files, so
        // it has to come before the language folders are looked up.
        const QString ui = provideRow(1);
        QString m = Native(ui + QLatin1Char('/') + LanguageFolderName(0));
        if (!QFileInfo(m).isDir())
            m = Native(ui + QLatin1Char('/') + LanguageFolderName(2));
        // Cleaned here and in the loop below, because a difference in separators alone would
        // otherwise make equal paths look different and add needless entries.
        m = QDir::cleanPath(Native(m + QLatin1Char('/') + MainUIFileName()));
        m_lang[k_menu_file][0] = m;
        const QString base = GetUserDataFolder(0, true, true, false);
        for (long lang = 1; lang <= 20; ++lang) {
            const QString f = Native(UserLanguageFolderIn(base, QStringLiteral("UI/"), lang) + QLatin1Char('/') + MainUIFileName());
            if (QDir::cleanPath(f) != m)
                m_lang[k_menu_file][lang] = QDir::cleanPath(f);
        }
    }
    if (m_text[k_enterprise_menu_file].isEmpty())
        m_text[k_enterprise_menu_file] = QStringLiteral(".");
    step(2);

    // Whatever is still empty gets the versioned per-user folder (never a URL or an id).
    for (Key k : {k_drivers_path, k_printer_config_path, k_printer_desc_path, k_printer_style_sheet_path,
                  k_color_book_path, k_tool_palette_path, k_texture_map_path}) {
        // Only an empty list is filled; one whose folders are missing stays as the user set it.
        if (m_list[k].isEmpty())
            m_list[k] = QStringList{root};
    }
    for (Key k : {k_custom_icon_path, k_print_file, k_print_spool_executable, k_post_script_prolog_file,
                  k_print_spooler_path, k_page_setup_overrides_template_path, k_log_file_path,
                  k_plot_log_file_path, k_alt_tablet_menu_file}) {
        if (m_text[k].isEmpty())
            m_text[k] = root;
    }
    step();
    LanguageDefaults(k_template_dwg_path, 11);
    step();
    if (GetRegistryVariables() && GetTempXrefPath().isEmpty())
        SetTempXrefPath(root);
    FolderDefault(k_vsta_templates, QDir::cleanPath(appDir + QStringLiteral("/../VSTATemplates")));
    if (!firstDrawings.isEmpty())
        FolderDefault(k_xref_path, firstDrawings);
    // The folder of row 12 is created only for storage type 4, and only when neither the setting
    // nor its default exists.
    if (g_plotStorageType == 4 && IsMissingFolder(k_print_settings_path))
        FolderDefault(k_print_settings_path, provideRow(12));
    if (m_text[k_vsta_hostid].isEmpty())
        m_text[k_vsta_hostid] = VstaHostId();
    step(g_plotStorageType == 4 ? 4 : 3);
    if (progress)
        progress->Finish();
}

// Chooses the template file once: a setting that is already there is kept, even if its file is
// gone.
void CFxSystemFilesImpl::InitSmartNewTemplate()
{
    if (!m_text[k_smartnew_template_file].isEmpty())
        return;
    // No separator is added between the two parts, so the template folder has to be answered with
    // a trailing one.
    const QString f = GetTemplateDwgPath().toQString() + Variable("FCTEMPLATE");
    // The setting stays empty unless the variable names an existing file, so a later call can
    // still fill it.
    if (!Variable("FCTEMPLATE").isEmpty() && QFileInfo(f).isFile())
        m_text[k_smartnew_template_file] = Native(f);
}
