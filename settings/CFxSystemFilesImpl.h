#pragma once
// The file locations of a profile, made from the table of CFxSystemFilesTable.h, their
// persistence in the settings group "files", and the defaults that complete them.
#include "CFxSystemFiles.h"

#include <QStringList>

#include <functional>
#include <map>

class CFxSettingsImpl;

class CFxSystemFilesImpl : public CFxSystemFiles
{
public:
#define FX_SYSFILE_ENUM(key, Getter, Setter, Kind, Get, Set, Path) k_##key,
    enum Key { FX_SYSTEM_FILES(FX_SYSFILE_ENUM) KeyCount };
#undef FX_SYSFILE_ENUM

#define FX_SYSFILE_GETIMPL_LIST(Getter, key) \
    std::vector<CFxString> Getter() const override { return ListGet(k_##key); }
#define FX_SYSFILE_GETIMPL_TEXT(Getter, key) CFxString Getter() const override { return TextGet(k_##key); }
#define FX_SYSFILE_SETIMPL_LIST_LIST(Setter, key) \
    void Setter(const std::vector<CFxString>& value) override { ListSet(k_##key, value); }
#define FX_SYSFILE_SETIMPL_TEXT_SET(Setter, key) \
    void Setter(const CFxString& value) override { m_text[k_##key] = value.toQString(); }
#define FX_SYSFILE_SETIMPL_TEXT_CLEAN(Setter, key) \
    void Setter(const CFxString& value) override { CleanSet(k_##key, value.toQString()); }
#define FX_SYSFILE_SETIMPL_TEXT_NONE(Setter, key)
#define FX_SYSFILE_IMPL(key, Getter, Setter, Kind, Get, Set, Path) \
    FX_SYSFILE_GETIMPL_##Kind(Getter, key) FX_SYSFILE_SETIMPL_##Kind##_##Set(Setter, key)
    FX_SYSTEM_FILES(FX_SYSFILE_IMPL)

    CFxString GetAutoSavePath() const override;
    void SetAutoSavePath(const CFxString& value) override;
    CFxString GetTempXrefPath() const override;
    void SetTempXrefPath(const CFxString& value) override;
    CFxString GetProjectFilePath() const override { return {}; }
    void SetProjectFilePath(const CFxString&) override {}
    CFxString GetApplicationFilePath() const override;
    CFxString GetUserDataRoot() const override;

    void Load(const CFxSettingsImpl* settings);
    void Save(CFxSettingsImpl* settings) const;
    void SetAdditionalSupportPaths(const QString& paths) { m_additionalSupportPaths = paths; }

    // Completes unset or missing locations with their defaults (creating and filling the user
    // folders behind them).
    void BuildDefaults();
    // Fills an empty "smartnew_template_file" from the template folder and FCTEMPLATE.
    void InitSmartNewTemplate();

    // The user folder inside the versioned per-user data folder, made when missing and filled
    // from its default source while it holds no file.
    static QString ProvideUserFolder(const QString& userFolder, const QString& defaultSource, bool copyDefaults,
                                     bool usePreviousVersion);
    static QString MakeAbsolutePath(const QString& path);
    // The language sub-folder of a user folder (or the folder itself).
    static QString GetUserLanguageFolder(const QString& userFolder, long language, bool usePreviousVersion);
    // The same below a user data folder already found (GetUserDataFolder's), for the callers
    // that ask for many languages at once.
    static QString UserLanguageFolderIn(const QString& base, const QString& userFolder, long language);
    // The first help file (*.chm, *.hlp) of the help folder's language sub-folder; -1: the
    // help folder itself.
    static QString FindHelpFile(const QString& helpFolder, long language);
    // How the plot settings are stored (4: print settings are files in "print_settings_path").
    static void SetPlotSettingsStorageType(int type);
    static int PlotSettingsStorageType();

    // The raw stored values and a language map (for tests and the defaults).
    QString RawText(Key key) const { return m_text[key]; }
    QStringList RawList(Key key) const { return m_list[key]; }
    const std::map<long, QString>& LanguageMap(Key key) const { return m_lang[key]; }

private:
    std::vector<CFxString> ListGet(Key key) const;
    void ListSet(Key key, const std::vector<CFxString>& value);
    CFxString TextGet(Key key) const;
    void CleanSet(Key key, const QString& value);
    bool IsMissingList(Key key) const;
    bool IsMissingFolder(Key key) const;
    void LanguageDefaults(Key key, int row);
    // Gives an unset folder location its default, and one set but missing a default that the
    // getter answers while it is missing (the setting is kept).
    void FolderDefault(Key key, const QString& value);

    QString m_text[KeyCount];
    QStringList m_list[KeyCount];
    std::map<long, QString> m_lang[KeyCount];
    QString m_additionalSupportPaths;
};
