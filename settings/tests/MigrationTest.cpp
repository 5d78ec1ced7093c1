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

TEST(Migration, VersionOrder)
{
    const struct { const char* a; const char* b; bool newer; } rows[] = {
        {"3.10.0", "3.9.2", true}, {"3.9.2", "3.10.0", false}, {"3.9", "3.9.1", false}, {"3.9.1", "3.9", false},
        {"1.0.0", "", true},      {"1.0.0", "0.0.0", true},   {"2x.0", "1.5", true}};
    for (const auto& r : rows)
        EXPECT_EQ(CFxProfileManagerImpl::IsNewerVersion(QString::fromLatin1(r.a), QString::fromLatin1(r.b)), r.newer)
            << r.a << " vs " << r.b;
}

class ProfileFiles : public ::testing::Test {
protected:
    Sandbox sandbox;
    FakeVariables variables;
};

TEST_F(ProfileFiles, SavingAndResettingANewProfile)
{
    auto m = std::make_unique<CFxProfileManagerImpl>();
    m->Init();
    ASSERT_EQ(m->CopyProfile(QStringLiteral("a/b:c"), QStringLiteral("<<unnamed profile>>"), QString()), 0);
    auto* p = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("A/B:C")));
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
    EXPECT_EQ(p->GetPreferences()->GetDisplay()->GetHistoryLines(), 400);
    EXPECT_TRUE(ReadAll(folder + QStringLiteral("/profile.xml")).contains(QStringLiteral("value=\"7\"")));
    EXPECT_EQ(p->GetRecentFiles(), nullptr);
    EXPECT_NE(m->GetFixedProfile()->GetRecentFiles(), nullptr);
    m->SaveAll();
}

TEST_F(ProfileFiles, ImportWithoutPathInformationDropsTheFileLocations)
{
    auto m = std::make_unique<CFxProfileManagerImpl>();
    m->Init();
    const QString file = sandbox.dir.filePath(QStringLiteral("in.xml"));
    Touch(file, "<settings><group name=\"files\"><setting name=\"text_editor\" type=\"QString\" value=\"Imported\"/></group>"
                "<group name=\"Current Workspace\"><setting name=\"Workspace Name\" type=\"QString\" value=\"W\"/></group>"
                "<group name=\"preferences_display\"><setting name=\"HistoryLines\" type=\"int\" value=\"9\"/></group></settings>");
    ASSERT_EQ(m->ImportProfile(QStringLiteral("Keep"), file, QString(), true), 0);
    ASSERT_EQ(m->ImportProfile(QStringLiteral("Drop"), file, QString(), false), 0);
    auto* keep = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("Keep")));
    auto* drop = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("Drop")));
    EXPECT_EQ(keep->GetSystemFiles()->GetTextEditor().toQString(), QStringLiteral("Imported"));
    EXPECT_EQ(keep->GetWorkspaceName(), QStringLiteral("W"));
    EXPECT_NE(drop->GetSystemFiles()->GetTextEditor().toQString(), QStringLiteral("Imported"));
    EXPECT_TRUE(drop->GetWorkspaceName().isEmpty());
    EXPECT_EQ(drop->GetPreferences()->GetDisplay()->GetHistoryLines(), 9);
    m->SaveAll();
}

// A user's data of version 1.0.0 carried to a new installed version 1.1.0.
TEST_F(ProfileFiles, MigrationCarriesEveryProfileAndTheUsersOwnFiles)
{
    {
        auto m = std::make_unique<CFxProfileManagerImpl>();
        m->Init();
        ASSERT_EQ(m->CopyProfile(QStringLiteral("D"), QStringLiteral("<<unnamed profile>>"), QString()), 0);
        ASSERT_EQ(m->CopyProfile(QStringLiteral("W.v2"), QStringLiteral("<<unnamed profile>>"), QString()), 0);
        ASSERT_EQ(m->SetCurrentProfileByName(QStringLiteral("W.v2")), 0);
        auto* d = static_cast<CFxProfileImpl*>(m->FindProfile(QStringLiteral("D")));
        d->GetPreferences()->GetDisplay()->SetHistoryLines(123);
        m->SaveAll();
    }
    const QString old = sandbox.userRoot() + QStringLiteral("/1.0.0");
    // D is a default of the new version; its file there carries a new default.
    const QString newDefaults = sandbox.dir.filePath(QStringLiteral("Default Files/Profiles/D"));
    Touch(newDefaults + QStringLiteral("/profile.xml"),
          "<settings><group name=\"profile\"><setting name=\"name\" type=\"QString\" value=\"D\"/></group>"
          "<group name=\"preferences_display\"><setting name=\"TextFont\" type=\"QString\" value=\"NewFont\"/></group></settings>");
    Touch(sandbox.dir.filePath(QStringLiteral("Default Files/version.xml")),
          "<settings><group name=\"Product\"><setting name=\"version\" type=\"QString\" value=\"1.1.0\"/></group></settings>");
    Touch(old + QStringLiteral("/UI/mine.xml"), "<ui name=\"mine\"/>"); // the user's own customisation file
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
    EXPECT_TRUE(QFileInfo(sandbox.userRoot() + QStringLiteral("/1.1.0/Profiles/W.v2")).isDir());
    EXPECT_TRUE(QFile::exists(sandbox.userRoot() + QStringLiteral("/1.1.0/UI/mine.xml")));
    EXPECT_EQ(m->GetCurrentProfile()->GetAliasCommand(QStringLiteral("qq")).toQString(), QStringLiteral("QUIT"));
    EXPECT_TRUE(m->GetCurrentProfile()->GetPreferences()->GetSystem()->GetCheckBackBufferIssues());
    m->SaveAll();
}

} // namespace
