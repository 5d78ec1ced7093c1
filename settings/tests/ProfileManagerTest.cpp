// Profile manager: start-up, result codes, notification order, safe folder names.
#include "CFxCommandWindow.h"
#include "CFxMainFrame.h"
#include "CFxProfileImpl.h"
#include "CFxProfileCustomisation.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServicesFake.h"
#include "CFxProfileLoadReport.h"
#include "CFxProfileManagerImpl.h"
#include "ProfilePaths.h"
#include "ProfileTestSupport.h"
#include "SettingsTestFiles.h"

#include <QFile>
#include <QWidget>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Runs the profile manager on a sandboxed user folder and checks its result codes, the order in
// which reactors are told, and what reaches the disk. A test makes a manager with start(), acts on
// profiles by name and saves with SaveAll; a further start() on the same sandbox shows what was
// kept. FakeVariables plays the live application variables, which are saved from and loaded into
// the current profile. Messages about loading gather in the static CFxProfileLoadReport, so tests
// that check them clear it first. Names returns the profiles in the manager's own order, which the
// checks rely on.
QStringList Names(const CFxProfileManagerImpl& m)
{
    std::vector<CFxString> names;
    m.GetProfileNames(names);
    QStringList out;
    for (const CFxString& n : names)
        out << n.toQString();
    return out;
}

// The sandbox and the variables last for the whole test, while each call of start() gives a new
// manager on them. That is how a test plays several runs of the program.
class ProfileManager : public ::testing::Test {
protected:
    Sandbox sandbox;
    FakeVariables variables;
    // The name must be set before Init, because Init picks the current profile. An empty name
    // stands for a start without the switch.
    std::unique_ptr<CFxProfileManagerImpl> start(const QString& switchP = QString())
    {
        auto m = std::make_unique<CFxProfileManagerImpl>();
        m->SetStartupProfileName(switchP);
        m->Init();
        return m;
    }
    static QString CurrentName(const CFxProfileManagerImpl& m) { return m.GetCurrentProfile()->GetName().toQString(); }
};

// The name as it is stored in files and used in calls. What the user sees may be a translation of
// it.
const QString kUnnamed = QStringLiteral("<<unnamed profile>>");

// Counts, per file name, the files a folder receives whole (made or moved in), as a file
// written through a temporary file arrives.
class FolderWrites
{
public:
    // Only what happens after construction is counted, so the object has to be made right before
    // the action under test. IN_NONBLOCK lets the read in take() fail when no event is left, where
    // it would otherwise wait for ever.
    explicit FolderWrites(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // A file moved into place from a temporary one gives IN_MOVED_TO, and a file written
        // directly gives IN_CLOSE_WRITE. Both are watched, so neither way of saving goes
        // unnoticed.
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FolderWrites()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    // Moves in and first closes after writing of each name (a file linked in whole is closed
    // after its writing too, so a new file counts once).
    QMap<QString, int> take()
    {
        // Reading uses the events up, so a second call would count only what came after the first.
        QMap<QString, int> counts;
        // The events are read in place through a cast pointer, so the buffer needs the alignment
        // of the event structure.
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            // One read can return several events of different length. Each is a header followed by
            // len bytes of name, padding included, so the next one starts at the header size plus
            // len.
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && !(e->mask & IN_ISDIR)) {
                    const QString name = QFile::decodeName(e->name);
                    // Temporary files carry something after the extension, as in profile.xml.abc.
                    // They are left out, or a single save would be listed under two names.
                    if (!name.contains(QLatin1String(".xml.")))
                        ++counts[name];
                }
                p += sizeof(inotify_event) + e->len;
            }
        }
        return counts;
    }

private:
    int m_fd;
};

struct MarkingReactor : RecordingReactor {
    void profileSaving(const CFxString& n, CFxSettings* s) override
    {
        RecordingReactor::profileSaving(n, s);
        // Written while the profile is being saved. The mark reaches the file only if the manager
        // tells its reactors before it writes.
        static_cast<CFxSettingsImpl*>(s)->SetString(QStringLiteral("marks"), QStringLiteral("saving"), QStringLiteral("seen"));
    }
};

TEST_F(ProfileManager, FirstStartFillsTheUserFolderAndSecondStartFindsIt)
{
    {
        auto m = start();
        EXPECT_EQ(m->GetVersion(), QStringLiteral("1.0.0"));
        EXPECT_EQ(Names(*m), QStringList{kUnnamed});
        EXPECT_EQ(CurrentName(*m), kUnnamed);
        // The fixed profile remembers which profile is current under variables/CPROFILE; the next
        // start reads it from there.
        EXPECT_EQ(m->GetFixedProfileImpl()->GetSettings()->GetString(QStringLiteral("variables"), QStringLiteral("CPROFILE")), kUnnamed);
        EXPECT_TRUE(QFile::exists(sandbox.profiles() + QStringLiteral("/profile_fixed_copy.xml")));
        // The user folders came from the default files, and the aliases with them.
        EXPECT_TRUE(QFile::exists(sandbox.userRoot() + QStringLiteral("/1.0.0/Alias/aliases.xml")));
        EXPECT_TRUE(QFile::exists(sandbox.userRoot() + QStringLiteral("/1.0.0/Support/fonts.fmp")));
        // Spaces around an alias are dropped and case is ignored for the lookup. When nothing is
        // found, the text comes back exactly as given, spaces included.
        EXPECT_EQ(m->GetCurrentProfile()->GetAliasCommand(QStringLiteral(" l ")).toQString(), QStringLiteral("LINE"));
        EXPECT_EQ(m->GetCurrentProfile()->GetAliasCommand(QStringLiteral(" nothing ")).toQString(), QStringLiteral(" nothing "));
        m->SaveAll();
    }
    const QString fixedFile = sandbox.profiles() + QStringLiteral("/profile_fixed.xml");
    // Checked with an outside XML parser, so an error shared by the project's own writer and
    // reader would still show.
    EXPECT_TRUE(XmllintAccepts(fixedFile));
    const QStringList folders = QDir(sandbox.profiles()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // ASSERT, because folders[0] is used right after it.
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(XmllintAccepts(sandbox.profiles() + QLatin1Char('/') + folders[0] + QStringLiteral("/profile.xml")));
    auto m = start();
    EXPECT_EQ(Names(*m), QStringList{kUnnamed});
    EXPECT_EQ(CurrentName(*m), kUnnamed);
    EXPECT_EQ(variables.lastOpenFolder, QStringLiteral("/default"));
    m->SaveAll();
}

// Shutdown writes each profile file once, with what the reactors add while it is saved; a
// profile nobody changed is not written again.
TEST_F(ProfileManager, ShutdownWritesEachProfileFileOnce)
{
    {
        // A first full run creates and writes everything, so the second run below measures an
        // ordinary shutdown and not the first filling of the folder.
        auto m = start();
        m->SaveAll();
    }
    const QStringList folders = QDir(sandbox.profiles()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    const QString folder = sandbox.profiles() + QLatin1Char('/') + folders[0];
    {
        auto m = start();
        MarkingReactor r;
        m->AddReactor(&r);
        // Made after the start, so that files written by the start itself do not count.
        FolderWrites profileFolder(folder), fixedFolder(sandbox.profiles());
        ASSERT_TRUE(profileFolder.ok() && fixedFolder.ok());
        m->SaveAll();
        // The reactor is destroyed before the manager, as it was declared later, so the manager
        // must let go of its pointer first.
        m->RemoveReactor(&r);
        const QMap<QString, int> writes = profileFolder.take();
        // The mark set by the reactor is the change that makes this file worth writing. The last
        // block shows that without a change there is no write at all.
        EXPECT_EQ(writes.value(QStringLiteral("profile.xml")), 1);
        for (auto it = writes.constBegin(); it != writes.constEnd(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " written more than once";
        // A name without events has the value 0, so this says that the fixed profile was not
        // written.
        EXPECT_EQ(fixedFolder.take().value(QStringLiteral("profile_fixed.xml")), 0);
    }
    CFxSettingsImpl written(0, folder + QStringLiteral("/profile.xml"), false);
    EXPECT_EQ(written.GetString(QStringLiteral("marks"), QStringLiteral("saving")), QStringLiteral("seen"));
    {
        // Nothing changed since: no file is written.
        auto m = start();
        // No reactor this time. The mark from the last run is already in the file and was loaded
        // with it, so it is no change any more.
        FolderWrites profileFolder(folder), fixedFolder(sandbox.profiles());
        m->SaveAll();
        EXPECT_TRUE(profileFolder.take().isEmpty());
        EXPECT_EQ(fixedFolder.take().value(QStringLiteral("profile_fixed.xml")), 0);
    }
}

TEST_F(ProfileManager, StartupSwitchSelectsAProfileInAnyCase)
{
    {
        auto m = start();
        ASSERT_EQ(m->CopyProfile(QStringLiteral("Work"), kUnnamed, QStringLiteral("d")), 0);
        m->SaveAll();
    }
    {
        // The switch is matched without regard to case, but the profile keeps its own spelling.
        // The SaveAll that follows stores Work as the current profile, and the next start falls
        // back on exactly that.
        auto m = start(QStringLiteral("WORK"));
        EXPECT_EQ(CurrentName(*m), QStringLiteral("Work"));
        m->SaveAll();
    }
    // The stored choice is kept; an unknown switch value is ignored, and the user is told so.
    CFxProfileLoadReport::Clear();
    auto m = start(QStringLiteral("nobody"));
    EXPECT_EQ(CurrentName(*m), QStringLiteral("Work"));
    EXPECT_EQ(CFxProfileLoadReport::Pending(),
              QStringList{QStringLiteral("There is no profile \"nobody\" to start with; the profile \"Work\" is used.")});
    CFxProfileLoadReport::Clear();
    m->SaveAll();
}

TEST_F(ProfileManager, EveryResultCode)
{
    auto m = start();
    ASSERT_EQ(m->CopyProfile(QStringLiteral("Other"), kUnnamed, QString()), 0);
    RecordingReactor r;
    m->AddReactor(&r);
    const QString out = sandbox.dir.filePath(QStringLiteral("export.xml"));
    // The unnamed profile can neither be deleted nor be the target of a copy or an import: all
    // three give 363. A name that no profile has gives 359 for delete, reset, save and as the
    // source of a copy.
    EXPECT_EQ(m->DeleteProfile(kUnnamed), 363);
    EXPECT_EQ(m->DeleteProfile(QStringLiteral("nobody")), 359);
    EXPECT_EQ(m->ResetProfile(QStringLiteral("nobody")), 359);
    EXPECT_EQ(m->SaveProfile(QStringLiteral("nobody")), 359);
    EXPECT_EQ(m->CopyProfile(QStringLiteral("x"), QStringLiteral("nobody"), QString()), 359);
    EXPECT_EQ(m->CopyProfile(kUnnamed, QStringLiteral("Other"), QString()), 363);
    // Choosing an unknown profile gives 4 and not 359. The next line gets the same code for event
    // number 14, one past the last known event, while a reactor is registered.
    EXPECT_EQ(m->SetCurrentProfileByName(QStringLiteral("nobody")), 4);
    EXPECT_EQ(m->NotifyReactors(14, QStringLiteral("x"), nullptr), 4);
    // From here on the log must stay empty. An export saves the profile first, so any entry would
    // mean that a refused export had already begun its work.
    r.log.clear();
    EXPECT_EQ(m->ExportProfile(QStringLiteral("nobody"), out), 5);
    EXPECT_EQ(m->ExportProfile(QStringLiteral("other"), QString()), 51);
    EXPECT_EQ(r.log, QStringList()) << "a refused export saved the profile";
    // A file whose folder is missing, or is a file, or a folder in the file's place.
    QFile plainFile(sandbox.dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    // The first path lacks its folders, the second uses the plain file as a folder, and the empty
    // one stands for the sandbox folder itself, so a folder is where the file should go.
    for (const char* target : { "no/such/dir/x.xml", "plain/x.xml", "" }) {
        EXPECT_EQ(m->ExportProfile(QStringLiteral("other"), sandbox.dir.filePath(QString::fromLatin1(target))), 48)
            << target;
        EXPECT_EQ(r.log, QStringList()) << "a refused export saved the profile: " << target;
    }
    EXPECT_EQ(m->ExportProfile(QStringLiteral("other"), out), 0);
    EXPECT_EQ(m->ImportProfile(QStringLiteral("Imported"), sandbox.dir.filePath(QStringLiteral("missing.xml")), QString(), true), 48);
    // The failed import must leave nothing behind: no profile called Imported is listed.
    EXPECT_EQ(Names(*m), (QStringList{kUnnamed, QStringLiteral("Other")}));
    EXPECT_EQ(m->ImportProfile(QStringLiteral("Imported"), out, QStringLiteral("i"), true), 0);
    EXPECT_EQ(m->ImportProfile(kUnnamed, out, QString(), true), 363);
    EXPECT_EQ(Names(*m), (QStringList{kUnnamed, QStringLiteral("Other"), QStringLiteral("Imported")}));

    // Files that cannot be deleted: the profile stays listed, nothing else changes.
    CFxProfileImpl* other = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("Other")));
    // With its settings file gone the profile cannot be deleted in full, which gives 366. Saving
    // below writes the file again, and then the same delete succeeds in any case of the name. The
    // pointer is not to be used after that.
    ASSERT_TRUE(QFile::remove(other->GetSettings()->FilePath()));
    EXPECT_EQ(m->DeleteProfile(QStringLiteral("Other")), 366);
    EXPECT_NE(m->FindProfile(QStringLiteral("Other")), nullptr);
    EXPECT_EQ(m->SaveProfile(QStringLiteral("Other")), 0);
    EXPECT_EQ(m->DeleteProfile(QStringLiteral("OTHER")), 0);
    EXPECT_EQ(m->FindProfile(QStringLiteral("Other")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(sandbox.profiles() + QStringLiteral("/Other")));
    m->RemoveReactor(&r);
    m->SaveAll();
}

TEST_F(ProfileManager, NotificationOrder)
{
    auto m = start();
    ASSERT_EQ(m->CopyProfile(QStringLiteral("B"), kUnnamed, QString()), 0);
    RecordingReactor r;
    m->AddReactor(&r);
    // Added twice on purpose: if the manager kept it twice, every notification below would appear
    // twice in the log.
    m->AddReactor(&r);
    const QString A = kUnnamed;

    ASSERT_EQ(m->SetCurrentProfileByName(QStringLiteral("b")), 0);
    // The old profile is saved and deactivated before the new one is loaded, so its values are on
    // record before others replace them.
    EXPECT_EQ(r.log, (QStringList{"saving(" + A + ")", "saved(" + A + ")", "deactivated(" + A + ")", "loading(B)",
                                  "loaded(B)", "activated(B)"}));
    r.log.clear();
    ASSERT_EQ(m->SaveProfile(QStringLiteral("B")), 0);
    ASSERT_EQ(m->SaveProfile(A), 0);
    // B is current now, so it gets the plain notifications, while the other profile gets the
    // inactive ones for the same call.
    EXPECT_EQ(r.log, (QStringList{"saving(B)", "saved(B)", "inactiveSaving(" + A + ")", "inactiveSaved(" + A + ")"}));
    r.log.clear();
    ASSERT_EQ(m->ResetProfile(QStringLiteral("B")), 0);
    ASSERT_EQ(m->ResetProfile(A), 0);
    EXPECT_EQ(r.log, (QStringList{"resetStarting(B)", "resetFinished(B)", "inactiveResetStarting(" + A + ")",
                                  "inactiveResetFinished(" + A + ")"}));
    r.log.clear();
    m->SaveAll();
    // A pair with an empty name comes first. The current profile B is then saved and deactivated,
    // so in the pass over all profiles that follows it counts as inactive and is told a second
    // time.
    EXPECT_EQ(r.log, (QStringList{"inactiveSaving()", "inactiveSaved()", "saving(B)", "saved(B)", "deactivated(B)",
                                  "inactiveSaving(" + A + ")", "inactiveSaved(" + A + ")", "inactiveSaving(B)",
                                  "inactiveSaved(B)"}));
}

TEST_F(ProfileManager, ProfileNamesNeverLeaveOrShareAFolder)
{
    auto m = start();
    // "." and ".." would mean the profiles folder and its parent, and "../x" would lie beside it.
    // "a/b", "a:b" and "a_b" would meet in one folder if the unwelcome characters were merely
    // replaced by an underscore.
    for (const QString& name : {QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("a:b"),
                                QStringLiteral("a_b"), QStringLiteral("../x")})
        ASSERT_EQ(m->CopyProfile(name, kUnnamed, QString()), 0) << name.toStdString();
    m->SaveAll();
    const QStringList folders = QDir(sandbox.profiles()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(folders.size(), 7); // the unnamed profile and six more, each on its own
    // The places where ".." and "../x" would have ended up if the names were used as paths.
    EXPECT_FALSE(QFile::exists(sandbox.userRoot() + QStringLiteral("/1.0.0/profile.xml")));
    EXPECT_FALSE(QFile::exists(sandbox.userRoot() + QStringLiteral("/1.0.0/x")));
    auto again = start();
    // The second start has to get the seven names back from the disk, so the encoding must lose
    // nothing.
    EXPECT_EQ(Names(*again).size(), 7);
    EXPECT_NE(again->FindProfile(QStringLiteral("a/b")), nullptr);
    EXPECT_NE(again->FindProfile(QStringLiteral("..")), nullptr);
    again->SaveAll();
}

// A program that ends without saving (killed after its first start) leaves a profile folder
// that the fixed profile does not name yet: the next start still finds the profile by its name.
TEST_F(ProfileManager, AFolderTheFixedProfileDoesNotNameKeepsItsProfilesName)
{
    {
        auto m = start();
        ASSERT_EQ(CurrentName(*m), kUnnamed);
        // No SaveAll: the process ends here.
    }
    // The start alone has already made the folder on disk, though the list in the fixed profile
    // was not saved.
    ASSERT_EQ(QDir(sandbox.profiles()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    // Drops whatever the first start reported, so that the empty list expected below speaks of the
    // second start only.
    CFxProfileLoadReport::Clear();
    auto m = start();
    EXPECT_EQ(Names(*m), QStringList{kUnnamed});
    EXPECT_EQ(CurrentName(*m), kUnnamed);
    EXPECT_EQ(CFxProfileLoadReport::Pending(), QStringList());
    m->SaveAll();
    // The list has been saved by now, so this start finds the profile by way of the fixed profile.
    // The name must not appear twice.
    auto again = start();
    EXPECT_EQ(Names(*again), QStringList{kUnnamed});
    again->SaveAll();
}

TEST(ProfileFolderNames, AFolderNameGivesBackTheProfileNameItWasMadeFrom)
{
    // "%41" is the telling case: if the percent sign were not encoded itself, decoding would turn
    // the name into "A". The empty name must survive as well, and so must names that are dots,
    // forbidden characters or letters outside ASCII.
    for (const QString& name : {QString(), QStringLiteral("<<unnamed profile>>"), QStringLiteral("50%"),
                                QStringLiteral("%41"), QStringLiteral(".hidden"), QStringLiteral(".."),
                                QStringLiteral("a/b\\c:d*e?f\"g|h"), QStringLiteral("Zeichnen \u00e4\u00df")})
        EXPECT_EQ(ProfileNameFromFolderName(MakeProfileFolderName(name)), name) << name.toStdString();
    // A folder made by hand keeps a "%" that starts no code.
    EXPECT_EQ(ProfileNameFromFolderName(QStringLiteral("a%zz%4")), QStringLiteral("a%zz%4"));
}

TEST_F(ProfileManager, RenameKeepsTheCurrentProfileAndCaseOnlyRenameKeepsOne)
{
    auto m = start();
    // The new name comes first, then the old one. The current profile is renamed, so the manager
    // has to carry its choice over to the new name.
    ASSERT_EQ(m->RenameProfile(QStringLiteral("Mine"), kUnnamed, QString()), 0);
    EXPECT_EQ(Names(*m), QStringList{QStringLiteral("Mine")});
    EXPECT_EQ(CurrentName(*m), QStringLiteral("Mine"));
    // Old and new name mean the same profile to a lookup that ignores case. Handled as a copy
    // followed by a delete by name, the rename could remove its own result.
    ASSERT_EQ(m->RenameProfile(QStringLiteral("MINE"), QStringLiteral("mine"), QString()), 0);
    EXPECT_EQ(Names(*m), QStringList{QStringLiteral("MINE")});
    m->SaveAll();
    auto again = start();
    EXPECT_EQ(Names(*again), QStringList{QStringLiteral("MINE")});
    EXPECT_EQ(CurrentName(*again), QStringLiteral("MINE"));
    again->SaveAll();
}

TEST_F(ProfileManager, CopyTakesVariablesFromTheStoreNotFromTheApplication)
{
    auto m = start();
    ASSERT_EQ(m->CopyProfile(QStringLiteral("B"), kUnnamed, QString()), 0);
    ASSERT_EQ(m->CopyProfile(QStringLiteral("C"), kUnnamed, QString()), 0);
    auto* b = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("B")));
    // Put straight into the store of B, past the application variables, so that B, the live
    // application and the profile C each have a value of their own to be told apart.
    b->GetSettings()->SetString(QStringLiteral("variables"), QStringLiteral("LASTOPENFOLDER"), QStringLiteral("/from-b"));
    b->GetSettings()->Sync();
    variables.lastOpenFolder = QStringLiteral("/live");
    // C exists already, so this copy replaces its contents. The live value must neither go into
    // the copy nor be changed by it.
    ASSERT_EQ(m->CopyProfile(QStringLiteral("C"), QStringLiteral("B"), QString()), 0);
    EXPECT_EQ(variables.lastOpenFolder, QStringLiteral("/live"));
    auto* c = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("C")));
    EXPECT_EQ(c->GetSettings()->GetString(QStringLiteral("variables"), QStringLiteral("LASTOPENFOLDER")), QStringLiteral("/from-b"));
    m->SaveAll();
}

// Counts how often the interface is re-realised from another customisation file.
struct CountingCustomisation : CFxProfileCustomisation {
    // Counts only the calls that ask for a reload; those with false pass unnoticed, so a switch
    // may apply the customisation without raising the number.
    int reloads = 0;
    CountingCustomisation() { SetProfileCustomisation(this); }
    ~CountingCustomisation() override { SetProfileCustomisation(nullptr); }
    void ReadWindowLayouts(const CFxSettings*, const QString&) override {}
    void WriteWindowLayouts(CFxSettings*, const QString&) override {}
    void SetPanelsHidden(bool) override {}
    void ApplyCustomization(bool reload) override { reloads += reload ? 1 : 0; }
    bool MigrateFile(const QString&, const QString&, const QString&, const QString&, bool, QString&) override { return false; }
};

// Switching profiles re-realises menus and tool bars only when the two profiles name different
// customisation files; the new profile's file counts as it is held before it is loaded.
TEST_F(ProfileManager, SwitchingReloadsTheCustomisationOnlyForAnotherMenuFile)
{
    auto m = start();
    ASSERT_EQ(m->CopyProfile(QStringLiteral("B"), kUnnamed, QString()), 0);
    // Made after the start, so that nothing the start itself applies is counted.
    CountingCustomisation ui;
    // Both profiles must name a real file. With two empty names the first switch would prove
    // nothing.
    ASSERT_FALSE(m->GetCurrentProfile()->GetSystemFiles()->GetMenuFile().isEmpty());
    ASSERT_EQ(m->SetCurrentProfileByName(QStringLiteral("B")), 0);
    EXPECT_EQ(ui.reloads, 0);
    // Changed in memory on a profile that is not current and not saved afterwards. The switch must
    // compare with this held value, since the file still names the old menu.
    m->FindProfile(kUnnamed)->GetSystemFiles()->SetMenuFile(CFxString(sandbox.dir.filePath(QStringLiteral("other.xml"))));
    ASSERT_EQ(m->SetCurrentProfileByName(kUnnamed), 0);
    EXPECT_EQ(ui.reloads, 1);
    m->SaveAll();
}

TEST_F(ProfileManager, SwitchingCarriesTheApplicationVariables)
{
    auto m = start();
    ASSERT_EQ(m->CopyProfile(QStringLiteral("B"), kUnnamed, QString()), 0);
    // B was copied before this change, so its stored value is still /default. The switch to B must
    // save /a-folder in the old profile and load B's value into the application; switching back
    // must bring /a-folder again.
    variables.lastOpenFolder = QStringLiteral("/a-folder");
    ASSERT_EQ(m->SetCurrentProfileByName(QStringLiteral("B")), 0);
    EXPECT_EQ(variables.lastOpenFolder, QStringLiteral("/default"));
    ASSERT_EQ(m->SetCurrentProfileByName(kUnnamed), 0);
    EXPECT_EQ(variables.lastOpenFolder, QStringLiteral("/a-folder"));
    m->SaveAll();
}

} // namespace

#include <QCoreApplication>
#include <QTranslator>

namespace {

// Translates a single text in a single context. For anything else it returns a null string, by
// which Qt takes it that there is no translation here.
struct GermanUnnamed : QTranslator {
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QLatin1String(context) == QLatin1String("CFxProfileManagerImpl") && QLatin1String(source) == QLatin1String("<<unnamed profile>>")
                   ? QStringLiteral("<<Profil ohne Namen>>")
                   : QString();
    }
    // The base class goes by loaded translation data, of which there is none, and would call this
    // translator empty although translate has an answer.
    bool isEmpty() const override { return false; }
};

TEST_F(ProfileManager, EventNumbersMapOntoTheNotifications)
{
    auto m = start();
    RecordingReactor r;
    m->AddReactor(&r);
    // The log lists the mapping in order of the numbers: 0 is activated, 3 loaded, 7 deactivated,
    // and 8 to 13 are the notifications for profiles that are not current.
    for (int e = 0; e <= 13; ++e)
        EXPECT_EQ(m->NotifyReactors(e, QStringLiteral("n"), m->GetCurrentProfileImpl()->GetSettings()), 0);
    EXPECT_EQ(r.log, (QStringList{"activated(n)", "resetFinished(n)", "saved(n)", "loaded(n)", "resetStarting(n)",
                                  "saving(n)", "loading(n)", "deactivated(n)", "inactiveResetFinished(n)",
                                  "inactiveSaved(n)", "inactiveLoaded(n)", "inactiveSaving(n)", "inactiveLoading(n)",
                                  "inactiveResetStarting(n)"}));
    m->RemoveReactor(&r);
    // Removing a reactor that is already gone does nothing.
    m->RemoveReactor(&r);
    // 20 is no event either, yet the result is 0: with no reactor left the number is not judged,
    // unlike 14 in the test of the result codes.
    EXPECT_EQ(m->NotifyReactors(20, QStringLiteral("n"), nullptr), 0); // nobody to tell
    m->SaveAll();
}

TEST_F(ProfileManager, UnnamedProfileIsStoredLiterallyAndFoundByItsTranslation)
{
    GermanUnnamed german;
    // Installed before the start, so the whole run, the choice of the current profile included,
    // happens under the translation.
    QCoreApplication::installTranslator(&german);
    auto m = start();
    EXPECT_EQ(CurrentName(*m), kUnnamed);
    EXPECT_EQ(CFxProfileManagerImpl::DisplayName(kUnnamed), QStringLiteral("<<Profil ohne Namen>>"));
    // The shown name works wherever a profile is looked up, and the protection of the unnamed
    // profile holds for it too. GetName still gives the literal form.
    EXPECT_EQ(m->FindProfile(QStringLiteral("<<Profil ohne Namen>>")), m->GetCurrentProfile());
    EXPECT_EQ(m->CopyProfile(QStringLiteral("B"), QStringLiteral("<<Profil ohne Namen>>"), QString()), 0);
    EXPECT_EQ(m->DeleteProfile(QStringLiteral("<<Profil ohne Namen>>")), 363);
    m->SaveAll();
    QCoreApplication::removeTranslator(&german);
    // The start without the translator finds the profile because the files hold the literal name;
    // a stored translation would be lost as soon as the language changed.
    auto again = start();
    EXPECT_EQ(CurrentName(*again), kUnnamed);
    again->SaveAll();
}

} // namespace

namespace {
// A main window with a command window that prints nothing itself (the services print).
class ReportFrame : public CFxMainFrame, public CFxCommandWindow
{
public:
    QWidget* GetMainWindow() override { return &window; }
    QMenuBar* GetMenuBar() override { return nullptr; }
    CFxCommandWindow* GetCommandWindow() override { return this; }
    // No drawing is open, though the command window above already exists. This is the state in
    // which reported lines have to wait.
    CFxDocument* GetCurrentDocument() override { return nullptr; }
    void OutputText(const CFxString&, CFxDocument*) override {}
    // Held by value, so the pointer given out by GetMainWindow is good as long as the frame lives.
    QWidget window;
};
} // namespace

// What start-up reports waits for the first drawing, though the command window exists before
// it: written for no drawing, it would not be seen once the drawing shows. Afterwards a line
// is printed at once.
TEST(ProfileLoadReport, LinesWaitForTheFirstDrawingThenArePrintedAtOnce)
{
    CFxSystemServicesFake services;
    ReportFrame frame;
    services.frame = &frame;
    SetFxSystemServices(&services);
    CFxProfileLoadReport::Clear();
    CFxProfileLoadReport::Report(QStringLiteral("early"));
    EXPECT_TRUE(services.printed.isEmpty());
    EXPECT_EQ(CFxProfileLoadReport::Pending(), QStringList{QStringLiteral("early")});
    // Prints the waiting lines, each with a line feed before it, and empties the list. From then
    // on Report prints directly.
    CFxProfileLoadReport::PrintPending();
    EXPECT_EQ(services.printed, QStringList{QStringLiteral("\nearly")});
    CFxProfileLoadReport::Report(QStringLiteral("late"));
    EXPECT_EQ(services.printed, (QStringList{QStringLiteral("\nearly"), QStringLiteral("\nlate")}));
    EXPECT_TRUE(CFxProfileLoadReport::Pending().isEmpty());
    // The services are a local object, so the global pointer is taken back before they go out of
    // scope.
    SetFxSystemServices(nullptr);
}

TEST_F(ProfileManager, ADamagedProfileAndAMissingCurrentProfileAreReportedForTheCommandLine)
{
    {
        auto m = start();
        m->SaveAll();
    }
    const QStringList folders = QDir(sandbox.profiles()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    const QString file = sandbox.profiles() + QLatin1Char('/') + folders[0] + QStringLiteral("/profile.xml");
    {
        QFile f(file);
        // WriteOnly empties the file, so the good settings of the first run are gone entirely.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<settings>\n  <group name=\"variables\">\n    <setting name=\"x\" <\n");
    }
    CFxProfileLoadReport::Clear();
    {
        auto m = start();
        const QStringList report = CFxProfileLoadReport::Pending();
        ASSERT_EQ(report.size(), 1) << report.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(report[0].startsWith(QStringLiteral("The profile \"%1\" could not be read (").arg(kUnnamed))) << report[0].toStdString();
        EXPECT_TRUE(report[0].contains(QStringLiteral("profile.xml: line 4, column"))) << report[0].toStdString();
        // The profile goes on with its defaults; the damaged file is kept aside when saved.
        EXPECT_EQ(CurrentName(*m), kUnnamed);
        m->SaveAll();
        EXPECT_TRUE(QFile::exists(file + QStringLiteral(".bad")));
    }
    // The fixed profile names a current profile that is gone: the first one stands in.
    {
        // The store lives only in this block and is synced, so the next start reads the changed
        // choice from the file. No profile called Gone was ever made.
        CFxSettingsImpl fixed(0, sandbox.profiles() + QStringLiteral("/profile_fixed.xml"), false);
        fixed.SetString(QStringLiteral("variables"), QStringLiteral("CPROFILE"), QStringLiteral("Gone"));
        fixed.Sync();
    }
    CFxProfileLoadReport::Clear();
    auto m = start();
    EXPECT_EQ(CFxProfileLoadReport::Pending(),
              QStringList{QStringLiteral("The current profile \"Gone\" does not exist; the profile \"%1\" is used instead.").arg(kUnnamed)});
    CFxProfileLoadReport::Clear();
    m->SaveAll();
}
