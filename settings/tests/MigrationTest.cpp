// Profile files and migration between versions.
#include "CFxProfileImpl.h"
#include "CFxProfileManagerImpl.h"
#include "ProfilePaths.h"
#include "ProfileTestSupport.h"
#include "SettingsTestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Checks how profiles are kept in files and how a user's data moves from one installed version to
// the next. Versions are compared part by part, the newest version folder under the user root is
// the previous version, and version.xml in the default files names the installed one. When the two
// differ, start-up carries the user's data over, using the difference between each user file and
// its pristine copy. Tests therefore put their files in place first and call Init, or the single
// step under test, afterwards.
TEST(Migration, VersionOrder)
{
    // 3.10.0 is newer than 3.9.2 because 10 and 9 are compared as numbers; as text "1" would come
    // before "9". A version that only lacks the last part is the older one, an empty version is
    // older than 1.0.0, and letters after a digit, as in 2x, do not stop the comparison.
    const struct { const char* a; const char* b; bool newer; } rows[] = {
        {"3.10.0", "3.9.2", true}, {"3.9.2", "3.10.0", false}, {"3.9", "3.9.1", false}, {"3.9.1", "3.9", false},
        {"1.0.0", "", true},      {"1.0.0", "0.0.0", true},   {"2x.0", "1.5", true}};
    for (const auto& r : rows)
        EXPECT_EQ(CFxProfileManagerImpl::IsNewerVersion(QString::fromLatin1(r.a), QString::fromLatin1(r.b)), r.newer)
            << r.a << " vs " << r.b;
}

// Each test gets its own sandbox and its own set of application variables. Managers and profiles
// are locals of the test body, so they are destroyed before the sandbox they write to.
class ProfileFiles : public ::testing::Test {
protected:
    Sandbox sandbox;
    FakeVariables variables;
};

TEST_F(ProfileFiles, SavingAndResettingANewProfile)
{
    auto m = std::make_unique<CFxProfileManagerImpl>();
    m->Init();
    // Copying is how a new profile is made: the new name comes first, then the source, then the
    // description. It writes both profile.xml and the working copy profile_copy.xml, which the
    // checks below tell apart.
    ASSERT_EQ(m->CopyProfile(QStringLiteral("a/b:c"), QStringLiteral("<<unnamed profile>>"), QString()), 0);
    auto* p = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("A/B:C")));
    // The name holds characters that a folder name should not carry, so the folder gets an encoded
    // name, while the setting profile/name keeps the real one. FindProfile ignores case, so
    // "A/B:C" finds it too.
    const QString folder = sandbox.profiles() + QLatin1Char('/') + MakeProfileFolderName(QStringLiteral("a/b:c"));
    EXPECT_EQ(p->GetSettings()->FilePath(), folder + QStringLiteral("/profile.xml"));
    EXPECT_EQ(p->GetSettings()->GetString(QStringLiteral("profile"), QStringLiteral("name")), QStringLiteral("a/b:c"));
    const QString copy = ReadAll(folder + QStringLiteral("/profile_copy.xml"));
    EXPECT_FALSE(copy.isEmpty());
    // Later saves leave the working copy alone; reset returns to it in memory only.
    p->GetPreferences()->GetDisplay()->SetHistoryLines(7);
    ASSERT_EQ(m->SaveProfile(QStringLiteral("a/b:c")), 0);
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/profile_copy.xml")), copy);
    EXPECT_TRUE(ReadAll(folder + QStringLiteral("/profile.xml")).contains(QStringLiteral("value=\"7\"")));
    ASSERT_EQ(m->ResetProfile(QStringLiteral("a/b:c")), 0);
    // 400 is the value from the working copy. The file still holds 7 in the next check, so a reset
    // reaches the disk only with a later save.
    EXPECT_EQ(p->GetPreferences()->GetDisplay()->GetHistoryLines(), 400);
    EXPECT_TRUE(ReadAll(folder + QStringLiteral("/profile.xml")).contains(QStringLiteral("value=\"7\"")));
    // Only the fixed profile has a list of recent files; for a named profile the getter gives
    // null, so a caller has to test the result.
    EXPECT_EQ(p->GetRecentFiles(), nullptr);
    EXPECT_NE(m->GetFixedProfile()->GetRecentFiles(), nullptr);
    m->SaveAll();
}

TEST_F(ProfileFiles, ImportWithoutPathInformationDropsTheFileLocations)
{
    auto m = std::make_unique<CFxProfileManagerImpl>();
    m->Init();
    const QString file = sandbox.dir.filePath(QStringLiteral("in.xml"));
    // One value for each kind: an editor in the group of file locations, a workspace name, and a
    // display option that has nothing to do with paths.
    Touch(file, "<settings><group name=\"files\"><setting name=\"text_editor\" type=\"QString\" value=\"Imported\"/></group>"
                "<group name=\"Current Workspace\"><setting name=\"Workspace Name\" type=\"QString\" value=\"W\"/></group>"
                "<group name=\"preferences_display\"><setting name=\"HistoryLines\" type=\"int\" value=\"9\"/></group></settings>");
    // The last argument says whether path information is taken along. The same file is imported
    // both ways, so every difference between the two profiles comes from this flag.
    ASSERT_EQ(m->ImportProfile(QStringLiteral("Keep"), file, QString(), true), 0);
    ASSERT_EQ(m->ImportProfile(QStringLiteral("Drop"), file, QString(), false), 0);
    auto* keep = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("Keep")));
    auto* drop = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("Drop")));
    EXPECT_EQ(keep->GetSystemFiles()->GetTextEditor().toQString(), QStringLiteral("Imported"));
    EXPECT_EQ(keep->GetWorkspaceName(), QStringLiteral("W"));
    // Compared as "not the imported value", since the profile falls back to whatever default
    // editor it has, and that need not be empty.
    EXPECT_NE(drop->GetSystemFiles()->GetTextEditor().toQString(), QStringLiteral("Imported"));
    EXPECT_TRUE(drop->GetWorkspaceName().isEmpty());
    EXPECT_EQ(drop->GetPreferences()->GetDisplay()->GetHistoryLines(), 9);
    m->SaveAll();
}

// A user's data of version 1.0.0 carried to a new installed version 1.1.0.
TEST_F(ProfileFiles, MigrationCarriesEveryProfileAndTheUsersOwnFiles)
{
    {
        // The first run, as version 1.0.0. It writes the profiles with their pristine copies and
        // is destroyed at the end of the block, so the second manager can learn of them only from
        // the disk.
        auto m = std::make_unique<CFxProfileManagerImpl>();
        m->Init();
        ASSERT_EQ(m->CopyProfile(QStringLiteral("D"), QStringLiteral("<<unnamed profile>>"), QString()), 0);
        ASSERT_EQ(m->CopyProfile(QStringLiteral("W.v2"), QStringLiteral("<<unnamed profile>>"), QString()), 0);
        ASSERT_EQ(m->SetCurrentProfileByName(QStringLiteral("W.v2")), 0);
        auto* d = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("D")));
        // This makes D differ from its pristine copy. Without a difference there would be no user
        // change to carry over.
        d->GetPreferences()->GetDisplay()->SetHistoryLines(123);
        m->SaveAll();
    }
    const QString old = sandbox.userRoot() + QStringLiteral("/1.0.0");
    // D is a default of the new version; its file there carries a new default.
    const QString newDefaults = sandbox.dir.filePath(QStringLiteral("Default Files/Profiles/D"));
    // The new default names a font but no HistoryLines. The two checks on D below thus have
    // separate sources: 123 can come only from the user's old file, NewFont only from this one.
    Touch(newDefaults + QStringLiteral("/profile.xml"),
          "<settings><group name=\"profile\"><setting name=\"name\" type=\"QString\" value=\"D\"/></group>"
          "<group name=\"preferences_display\"><setting name=\"TextFont\" type=\"QString\" value=\"NewFont\"/></group></settings>");
    // Raising the installed version is what makes the next Init migrate. It must happen after the
    // first run, whose folder is to be called 1.0.0.
    Touch(sandbox.dir.filePath(QStringLiteral("Default Files/version.xml")),
          "<settings><group name=\"Product\"><setting name=\"version\" type=\"QString\" value=\"1.1.0\"/></group></settings>");
    Touch(old + QStringLiteral("/UI/mine.xml"), "<ui name=\"mine\"/>"); // the user's own customisation file
    // QQ is the record to look for afterwards. It is asked for as "qq", so the lookup of aliases
    // ignores case.
    Touch(old + QStringLiteral("/Alias/aliases.xml"),
          "<aliases><record alias=\"L\" command=\"LINE\"/><record alias=\"QQ\" command=\"QUIT\"/></aliases>");

    auto m = std::make_unique<CFxProfileManagerImpl>();
    m->Init();
    EXPECT_EQ(m->GetVersion(), QStringLiteral("1.1.0"));
    EXPECT_EQ(m->GetPreviousUserVersion(), QStringLiteral("1.0.0"));
    EXPECT_EQ(m->GetCurrentProfile()->GetName().toQString(), QStringLiteral("W.v2")); // the user's choice
    auto* d = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("D")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetPreferences()->GetDisplay()->GetHistoryLines(), 123);                     // user change kept
    EXPECT_EQ(d->GetPreferences()->GetDisplay()->GetTextFont().toQString(), QStringLiteral("NewFont")); // new default
    EXPECT_NE(m->FindProfile(QStringLiteral("w.V2")), nullptr);
    // The dot in the name is kept in the folder name, and the profile is found under it although
    // the new version has no default called W.v2.
    EXPECT_TRUE(QFileInfo(sandbox.userRoot() + QStringLiteral("/1.1.0/Profiles/W.v2")).isDir());
    EXPECT_TRUE(QFile::exists(sandbox.userRoot() + QStringLiteral("/1.1.0/UI/mine.xml")));
    EXPECT_EQ(m->GetCurrentProfile()->GetAliasCommand(QStringLiteral("qq")).toQString(), QStringLiteral("QUIT"));
    EXPECT_TRUE(m->GetCurrentProfile()->GetPreferences()->GetSystem()->GetCheckBackBufferIssues());
    m->SaveAll();
}

} // namespace

namespace {

// Builds a settings file with one group g from pairs of key and value. Both go into the XML as
// they are, so they must not contain quotes, & or <.
QByteArray SettingsText(const QList<QPair<const char*, const char*>>& values)
{
    QByteArray text("<settings><group name=\"g\">");
    for (const auto& [key, value] : values)
        text += QByteArray("<setting name=\"") + key + "\" type=\"QString\" value=\"" + value + "\"/>";
    return text + "</group></settings>";
}

// The user's changes of a file against its pristine copy, carried onto a new default: what the
// user changed wins over the new default, what the user removed goes, what the user added comes,
// and what the user left alone takes the new default.
TEST_F(ProfileFiles, ChangesOfAUserFileAreCarriedOntoTheNewDefault)
{
    const QString dir = sandbox.dir.filePath(QStringLiteral("m"));
    const QString user = dir + QStringLiteral("/user.xml"), pristine = dir + QStringLiteral("/pristine.xml");
    const QString target = dir + QStringLiteral("/target.xml"), patch = dir + QStringLiteral("/patch.xml");
    // The three files give each key one history. "removed" is old in the pristine copy and absent
    // for the user, so it must vanish although the new default has it. "kept" is old in both, so
    // it counts as untouched and ends as new. "fresh" exists only in the new default and stays.
    Touch(pristine, SettingsText({{"changed", "old"}, {"removed", "old"}, {"kept", "old"}, {"both", "old"}}));
    Touch(user, SettingsText({{"changed", "user"}, {"kept", "old"}, {"both", "user"}, {"added", "user"}}));
    Touch(target, SettingsText({{"changed", "new"}, {"removed", "new"}, {"kept", "new"}, {"both", "new"}, {"fresh", "new"}}));
    {
        // A profile can work on a bare file without a manager. WriteChanges compares the user's
        // file with the pristine copy and stores only the differences in the patch.
        CFxProfileImpl profile(nullptr, user, false);
        ASSERT_TRUE(profile.WriteChanges(pristine, patch));
    }
    {
        CFxProfileImpl profile(nullptr, target, false);
        ASSERT_TRUE(profile.ApplyChanges(patch));
    }
    // A new store on the target reads the file, so the applied changes must have been written by
    // the end of the block above.
    CFxSettingsImpl result(1, target, false);
    const QString g = QStringLiteral("g");
    const struct { const char* key; const char* value; } expected[] = {
        {"changed", "user"}, {"both", "user"}, {"added", "user"}, {"kept", "new"}, {"fresh", "new"}};
    for (const auto& e : expected)
        EXPECT_EQ(result.GetString(g, QString::fromLatin1(e.key)), QString::fromLatin1(e.value)) << e.key;
    // Asked with Contains, because reading a missing key would not show whether the key is gone or
    // merely empty.
    EXPECT_FALSE(result.Contains(g, QStringLiteral("removed")));
    // A change file that cannot be read changes nothing.
    const QString before = ReadAll(target);
    CFxProfileImpl again(nullptr, target, false);
    EXPECT_FALSE(again.ApplyChanges(dir + QStringLiteral("/missing.xml")));
    EXPECT_EQ(ReadAll(target), before);
}

// The newest version folder of the user is found by the order of versions, not of names; the
// version changed when it differs from the installed one, or when there is no version folder.
TEST_F(ProfileFiles, ThePreviousVersionIsTheNewestVersionFolder)
{
    // Each call replaces version.xml, as if another version had been installed over the last one.
    const auto installed = [this](const char* version) {
        Touch(sandbox.dir.filePath(QStringLiteral("Default Files/version.xml")),
              QByteArray("<settings><group name=\"Product\"><setting name=\"version\" type=\"QString\" value=\"") + version
                  + "\"/></group></settings>");
    };
    const QString root = sandbox.userRoot();
    // Init is not called, so nothing is migrated and no folder is made. Only the detection runs,
    // and the folders are exactly those that the test creates.
    CFxProfileManagerImpl m;
    QString newest;
    installed("3.10.0");
    // The result says whether the version changed, and newest is filled separately. Without a user
    // folder there is nothing to migrate, so the answer is false.
    EXPECT_FALSE(m.DetectPreviousVersion(newest)) << "no user folder at all";
    EXPECT_TRUE(newest.isEmpty());
    QDir().mkpath(root + QStringLiteral("/notes"));
    EXPECT_TRUE(m.DetectPreviousVersion(newest)) << "a user folder without version folders";
    EXPECT_TRUE(newest.isEmpty());
    // Sorted by name, 3.9.2 would come last and win. 10.x has the highest number of all but is no
    // version folder, and neither is 3.8.1.x, so 3.10.0 remains.
    for (const char* folder : {"3.9.2", "3.10.0", "10.x", "3.8.1.x"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
    EXPECT_FALSE(m.DetectPreviousVersion(newest));
    EXPECT_EQ(newest, QStringLiteral("3.10.0"));
    EXPECT_EQ(m.GetVersion(), QStringLiteral("3.10.0"));
    // The same manager sees the new version at its next call, so the detection reads version.xml
    // again each time. The newest folder stays 3.10.0, as detecting a change makes no folder for
    // 3.11.0.
    installed("3.11.0");
    EXPECT_TRUE(m.DetectPreviousVersion(newest));
    EXPECT_EQ(newest, QStringLiteral("3.10.0"));
    EXPECT_TRUE(CFxProfileManagerImpl::IsNewerVersion(m.GetVersion(), newest));
}

} // namespace
