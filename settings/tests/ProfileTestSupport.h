/*
 * Gives profile tests an isolated installation and two test doubles to observe them with. Sandbox
 * redirects the settings path and the program folder into a temporary tree, so it has to be
 * constructed before any code that looks up those folders. RecordingReactor turns profile
 * callbacks into text entries whose order a test can compare, while FakeVariables registers itself
 * globally and exchanges one value with a settings store.
 */
#pragma once
// A sandboxed installation (program folder beside "Default Files") and per-user folder for
// each test, a recording reactor and a stand-in for the application-level variables.
#include "CFxProfileManagerReactor.h"
#include "CFxRegistryVariables.h"
#include "CFxSettingsImpl.h"
#include "UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

// The program folder override is process-wide, so two live sandboxes would disturb each other:
// destroying either one clears it for both.
struct Sandbox {
    QTemporaryDir dir;
    Sandbox()
    {
        // This setting is also process-wide and the destructor does not undo it; the next Sandbox
        // replaces it.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        QDir().mkpath(dir.filePath(QStringLiteral("Default Files")));
        // Clean the path lexically: tests/data is not in a fresh checkout, so the system
        // could not walk through it.
        CopyFolderTree(QDir::cleanPath(QStringLiteral(VX_TEST_DATA_DIR "/../../../resources/defaultfiles")),
                       dir.filePath(QStringLiteral("Default Files")));
        // The result of the copy is not looked at, so the presence of version.xml stands for its
        // success; qFatal ends the whole run.
        if (!QFile::exists(dir.filePath(QStringLiteral("Default Files/version.xml"))))
            qFatal("the default files were not copied into the sandbox");
        SetApplicationDirPathOverride(dir.filePath(QStringLiteral("bin")));
    }
    ~Sandbox() { SetApplicationDirPathOverride(QString()); }
    QString userRoot() const { return GetUserDataFolder(0, false, false, false); }
    // The 1.0.0 level equals the Product/version value in the copied version.xml, so the two have
    // to change together.
    QString profiles() const { return userRoot() + QStringLiteral("/1.0.0/Profiles"); }
};

struct RecordingReactor : CFxProfileManagerReactor {
    QStringList log;
    // Entries read like activated(Drafting). Both placeholders are filled in one arg call, so a
    // profile name containing %1 is not substituted again.
    void add(const char* what, const CFxString& name) { log << QStringLiteral("%1(%2)").arg(QLatin1String(what), name.toQString()); }
    void profileDeactivated(const CFxString& n) override { add("deactivated", n); }
    void profileActivated(const CFxString& n) override { add("activated", n); }
    void profileResetStarting(const CFxString& n) override { add("resetStarting", n); }
    void profileResetFinished(const CFxString& n) override { add("resetFinished", n); }
    void profileSaving(const CFxString& n, CFxSettings*) override { add("saving", n); }
    void profileLoading(const CFxString& n, CFxSettings*) override { add("loading", n); }
    void profileSaved(const CFxString& n) override { add("saved", n); }
    void profileLoaded(const CFxString& n) override { add("loaded", n); }
    void inactiveProfileResetStarting(const CFxString& n) override { add("inactiveResetStarting", n); }
    void inactiveProfileResetFinished(const CFxString& n) override { add("inactiveResetFinished", n); }
    void inactiveProfileSaving(const CFxString& n, CFxSettings*) override { add("inactiveSaving", n); }
    void inactiveProfileLoading(const CFxString& n, CFxSettings*) override { add("inactiveLoading", n); }
    void inactiveProfileSaved(const CFxString& n) override { add("inactiveSaved", n); }
    void inactiveProfileLoaded(const CFxString& n) override { add("inactiveLoaded", n); }
};

// Holds one persisted variable, LASTOPENFOLDER, plus the text variables the file locations use.
struct FakeVariables : CFxRegistryVariables {
    QString lastOpenFolder = QStringLiteral("/default");
    QMap<QString, QString> texts;
    int loads = 0, saves = 0;
    // Registration does not nest: destruction sets the global pointer to null and does not restore
    // an earlier instance.
    FakeVariables() { SetRegistryVariables(this); }
    ~FakeVariables() override { SetRegistryVariables(nullptr); }
    void LoadRegistryVariables(CFxSettingsImpl* s) override
    {
        ++loads;
        // A store without the key resets the folder to /default, so a value loaded from one
        // profile does not linger after loading another.
        lastOpenFolder = s->Contains(QStringLiteral("variables"), QStringLiteral("LASTOPENFOLDER"))
                             ? s->GetString(QStringLiteral("variables"), QStringLiteral("LASTOPENFOLDER"))
                             : QStringLiteral("/default");
    }
    void SaveRegistryVariables(CFxSettingsImpl* s) override
    {
        ++saves;
        s->SetString(QStringLiteral("variables"), QStringLiteral("LASTOPENFOLDER"), lastOpenFolder);
    }
    QString GetText(const QString& name) const override { return texts.value(name); }
    void SetText(const QString& name, const QString& value) override { texts[name] = value; }
    long GetLanguage() const override { return 0; }
};
