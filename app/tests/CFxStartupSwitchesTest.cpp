/*
 * Feeds lists of command-line arguments to the start-up switch parser and checks what its getters
 * return. Most cases build a Parsed, which adds the program name and owns the parser; one passes
 * 8-bit arguments directly. The working folder is already settled when the constructor returns,
 * while the drawing and script are looked up later, by a getter that runs with a service object
 * registered. That object and the working folder belong to the whole process, so the cases that
 * touch them come with their own set-up and restoring steps.
 */
#include "CFxStartupSwitches.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the switches the way the second-instance handler does: from a list, no 8-bit vector.
struct Parsed {
    explicit Parsed(QStringList args) : list(std::move(args))
    {
        // Entry 0 is the program name, as in argv, and is not read as a drawing. The count is
        // taken after the prepend, so { "/p", "Work" } gives 3; taken before it, the last argument
        // would be left out.
        list.prepend(QStringLiteral("vexil"));
        count = int(list.size());
        switches = std::make_unique<CFxStartupSwitches>(count, nullptr, list);
    }
    QStringList list;
    int count = 0;
    // Declared after list and count, so it is destroyed before them.
    std::unique_ptr<CFxStartupSwitches> switches;
    CFxStartupSwitches* operator->() { return switches.get(); }
};

TEST(CFxStartupSwitches, NoLogoInAnyCaseAfterSlashOrDash)
{
    for (const char* arg : { "/NOLOGO", "-nologo", "/nologo", "-NoLoGo" }) {
        Parsed p({ QString::fromLatin1(arg) });
        EXPECT_TRUE(p->IsNoLogo()) << arg;
        EXPECT_TRUE(p->GetDrawing().isEmpty()) << arg;
    }
}

TEST(CFxStartupSwitches, WordsWithoutPrefixOrWithTrailingTextAreTheDrawing)
{
    // A switch must match as a whole word directly behind its prefix: "/nologo2" has a character
    // too many, "/ nologo" a space in between, and "/pX" is not "/p" with a value attached. What
    // does not match becomes the drawing, prefix included. No service object is registered here,
    // so the text comes back without a file lookup.
    for (const char* arg : { "nologo", "/nologo2", "/ nologo", "-", "/pX" }) {
        Parsed p({ QString::fromLatin1(arg) });
        EXPECT_FALSE(p->IsNoLogo()) << arg;
        EXPECT_EQ(p->GetDrawing().toQString(), QString::fromLatin1(arg));
    }
}

TEST(CFxStartupSwitches, FlagSwitches)
{
    Parsed p({ "-i", "/H", "-EMBEDDING", "/perfmon", "-r", "/nossm" });
    EXPECT_TRUE(p->IsMinimized());
    EXPECT_TRUE(p->IsHidden());
    EXPECT_TRUE(p->IsEmbedding());
    EXPECT_TRUE(p->IsPerfMon());
    EXPECT_TRUE(p->GetR());
    EXPECT_TRUE(p->GetNoSsm());
    EXPECT_FALSE(p->IsNoLogo());
    EXPECT_TRUE(p->GetArgumentErrors().empty());
}

TEST(CFxStartupSwitches, ValueSwitchesTakeTheNextArgument)
{
    // Both "/p" and "/pl" are present, so matching by the first letters would let "plv" replace
    // "Work" as the profile. The drawing stays empty at the end because each value is consumed by
    // the switch before it.
    Parsed p({ "/p", "Work", "-B", "start.scr", "/t", "tv", "/c", "cv", "/v", "vv", "/set", "sv",
               "/w", "wv", "/pl", "plv" });
    EXPECT_EQ(p->GetProfileName().toQString(), "Work");
    EXPECT_EQ(p->GetT().toQString(), "tv");
    EXPECT_EQ(p->GetC().toQString(), "cv");
    EXPECT_EQ(p->GetV().toQString(), "vv");
    EXPECT_EQ(p->GetSet().toQString(), "sv");
    EXPECT_EQ(p->GetW().toQString(), "wv");
    EXPECT_EQ(p->GetPl().toQString(), "plv");
    EXPECT_TRUE(p->GetDrawing().isEmpty());
}

TEST(CFxStartupSwitches, ProfileSwitchAsLastArgumentSelectsNothing)
{
    // A value switch with nothing behind it is not an error; the value just stays empty.
    Parsed p({ "/p" });
    EXPECT_TRUE(p->GetProfileName().isEmpty());
    EXPECT_TRUE(p->GetArgumentErrors().empty());
    EXPECT_TRUE(p->GetDrawing().isEmpty());
}

TEST(CFxStartupSwitches, SwitchUsedAsValueIsAnErrorAndLosesTheFlag)
{
    // While "/p" waits for its value, "/nologo" arrives: it is recorded as an error and dropped
    // without setting its flag. The wait goes on, so "Work" still becomes the profile and not the
    // drawing.
    Parsed p({ "/p", "/nologo", "Work" });
    ASSERT_EQ(p->GetArgumentErrors().size(), 1u);
    EXPECT_EQ(p->GetArgumentErrors()[0].toQString(), "Invalid arguments for parameter /nologo");
    EXPECT_FALSE(p->IsNoLogo());
    EXPECT_EQ(p->GetProfileName().toQString(), "Work");
}

TEST(CFxStartupSwitches, SecondBareArgumentWinsAndEmptyBareArgumentEmptiesTheDrawing)
{
    // Each bare argument overwrites the one before. An empty one counts as well, so "first.dxf"
    // followed by "" leaves no drawing at all.
    Parsed two({ "first.dxf", "second.dxf" });
    EXPECT_EQ(two->GetDrawing().toQString(), "second.dxf");
    Parsed emptied({ "first.dxf", "" });
    EXPECT_TRUE(emptied->GetDrawing().isEmpty());
    Parsed viaD({ "/d", "plan.dxf" });
    EXPECT_EQ(viaD->GetDrawing().toQString(), "plan.dxf");
}

TEST(CFxStartupSwitches, AssertionSwitches)
{
    // Assertions are ignored by default. "/sa" turns that off, and "-IA" after it turns it on
    // again.
    EXPECT_TRUE(Parsed({})->IsIgnoreAssertions());
    EXPECT_FALSE(Parsed({ "/sa" })->IsIgnoreAssertions());
    EXPECT_TRUE(Parsed({ "/sa", "-IA" })->IsIgnoreAssertions());
}

TEST(CFxStartupSwitches, SSwitchSplitsAtSemicolons)
{
    Parsed p({ "/s", "a;b;c" });
    const auto s = p->GetS();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].toQString(), "a");
    EXPECT_EQ(s[2].toQString(), "c");
}

TEST(CFxStartupSwitches, EightBitArgumentsAreDecodedFromTheLocale)
{
    QByteArray prog("vexil"), nologo("-nologo"), file("plan.dxf");
    // The parser wants writable char pointers, so the byte arrays must outlive it here. The
    // closing null follows the argv convention and is not part of the count of 3.
    char* argv[] = { prog.data(), nologo.data(), file.data(), nullptr };
    // The test process has fewer Qt arguments than these, so the 8-bit entries count.
    int argc = 3;
    CFxStartupSwitches s(argc, argv, {});
    EXPECT_TRUE(s.IsNoLogo());
    EXPECT_EQ(s.GetDrawing().toQString(), "plan.dxf");
}

} // namespace

#include "CFxSystemServicesImpl.h"
#include "CFxUtils.h"

namespace {

// A service object that finds only the files it is told about and records its message boxes.
class FindingServices : public CFxSystemServicesImpl
{
public:
    QStringList known;
    QStringList boxes;
    // The comparison is exact, case included. A known name comes back below "/support/", so a test
    // can tell a resolved name from the text that was typed; an unknown one gives an empty string.
    CFxString FindSupportFile(const CFxString& name, bool, OdRxObject*, int) override
    {
        return known.contains(name.toQString()) ? CFxString("/support/" + name.toQString()) : CFxString();
    }
    // Answers 1 at once instead of opening a modal box, which would block the test run.
    int MessageBox(const CFxString& text, const CFxString& title, unsigned) override
    {
        boxes << title.toQString() + ": " + text.toQString();
        return 1;
    }
};

// Registers the service object for one scope. It must be declared after the object it points to:
// locals are destroyed in reverse order, so the global pointer is cleared before the object goes
// and later tests do not meet a dangling one.
struct Registered {
    explicit Registered(CFxSystemServices* s) { SetFxSystemServices(s); }
    ~Registered() { SetFxSystemServices(nullptr); }
};

TEST(CFxStartupSwitches, DrawingIsResolvedOnceTheServicesExistAndReportedOnceWhenMissing)
{
    Parsed p({ "missing.dxf", "/b", "start.scr" });
    // Before the service object exists the drawing comes back as given, unresolved.
    EXPECT_EQ(p->GetDrawing().toQString(), "missing.dxf");

    FindingServices services;
    services.known << "start.scr";
    Registered reg(&services);
    // The first call with services present looks the drawing up, fails and shows the box. The
    // second finds the matter settled: still empty, and the box count stays at 1.
    EXPECT_TRUE(p->GetDrawing().isEmpty());
    ASSERT_EQ(services.boxes.size(), 1);
    EXPECT_EQ(services.boxes[0], "Error: Cannot find drawing missing.dxf.");
    EXPECT_TRUE(p->GetDrawing().isEmpty());
    EXPECT_EQ(services.boxes.size(), 1);

    EXPECT_EQ(p->GetScript().toQString(), "/support/start.scr");
    // The caller empties the script once it has run; it stays empty.
    p->GetScript() = CFxString();
    // GetScript hands out a reference, so the assignment changes the stored script. A fresh lookup
    // here would bring back "/support/start.scr" or add a second box.
    EXPECT_TRUE(p->GetScript().isEmpty());
    EXPECT_EQ(services.boxes.size(), 1);
}

TEST(CFxStartupSwitches, ExistingDrawingMovesTheWorkingFolderToItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("plan.dxf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString before = QDir::currentPath();
    // The drawing is given as a bare name, so it can be found only relative to the current folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        Parsed viaD({ "/d", "plan.dxf" });
        // No getter has run yet, so the constructor itself set the working folder. Canonical paths
        // are compared because the temporary folder may be reached through a symbolic link.
        EXPECT_EQ(QDir(CFxUtils::workingDirPath().toQString()).canonicalPath(), QDir(dir.path()).canonicalPath());
        Parsed bare({ "plan.dxf" });
        EXPECT_EQ(bare->GetDrawing().toQString(), viaD->GetDrawing().toQString());
        // A drawing that is not there leaves the working folder cleared.
        Parsed other({ "nothere.dxf" });
        EXPECT_TRUE(CFxUtils::workingDirPath().isEmpty());
    }
    // Leaves the temporary folder before dir is destroyed and deletes it.
    QDir::setCurrent(before);
}

} // namespace
