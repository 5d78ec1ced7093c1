/*
 * Checks how a version text is parsed, displayed and reported by the system services, and which
 * extension a save gets from the filter index. Parsing needs exactly three numeric parts; display
 * pads the last one to three digits and falls back to a fixed text when parsing fails.
 */
#include "CFxProductVersion.h"
#include "CFxSystemServicesImpl.h"

#include <gtest/gtest.h>

namespace {

TEST(CFxProductVersion, TheBuildVersionIsTheProjectVersion)
{
    // The expected numbers repeat the project's version and have to change with it.
    EXPECT_EQ(CFxProductVersion::BuildVersion().toQString(), "1.0.0");
    // Starting at -1 shows that the zeros expected below were really written.
    int major = -1, minor = -1, build = -1;
    CFxSystemServicesImpl services;
    ASSERT_TRUE(services.GetVersion(&major, &minor, &build));
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(build, 0);
    // A caller may pass null for parts it does not need.
    EXPECT_TRUE(services.GetVersion(nullptr, nullptr, nullptr));
    // The version read is also logged on the standard error stream, on a line of its own.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(services.GetVersionString().toQString(), "1.0.000");
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("version = 1.0.000\n"), std::string::npos) << logged;
}

TEST(CFxProductVersion, YearAsFirstPartKeepsItsLastTwoDigits)
{
    int major = 0, minor = 0, build = 0;
    ASSERT_TRUE(CFxProductVersion::Parse(CFxString("2014.1.5"), &major, &minor, &build));
    EXPECT_EQ(major, 14);
    EXPECT_EQ(minor, 1);
    EXPECT_EQ(build, 5);
    // 2014 becomes 14 and 5 is padded to 005, while 1234 below is already longer than three digits
    // and stays whole.
    EXPECT_EQ(CFxProductVersion::DisplayText(CFxString("2014.1.5")).toQString(), "14.1.005");
    EXPECT_EQ(CFxProductVersion::DisplayText(CFxString("3.2.1234")).toQString(), "3.2.1234");
}

TEST(CFxProductVersion, UnreadableVersionsFailAndShowTheFallback)
{
    for (const char* text : { "1.2.3.4", "1.2", "", "a.b.c" }) {
        // The 7 must survive, as a failed parse leaves the caller's value alone.
        int major = 7;
        EXPECT_FALSE(CFxProductVersion::Parse(CFxString(text), &major, nullptr, nullptr)) << text;
        EXPECT_EQ(major, 7) << text;
        EXPECT_EQ(CFxProductVersion::DisplayText(CFxString(text)).toQString(), "12.8.87") << text;
    }
}

TEST(CFxSystemServicesImpl, DefaultSaveExtensionByOpenFilterIndex)
{
    const CFxString legacy(".leg");
    // Index 5 means the legacy extension only while that filter is shown; otherwise it gives .dwg,
    // as do 6 and -1, which lie outside the list.
    const struct { int index; bool legacyShown; const char* ext; } cases[] = {
        { 0, false, ".dwg" }, { 1, false, ".dxf" }, { 2, false, ".dwf" }, { 3, false, ".dwt" },
        { 4, false, ".shp" }, { 5, true, ".leg" }, { 5, false, ".dwg" }, { 6, true, ".dwg" }, { -1, true, ".dwg" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFxSystemServicesImpl::DefaultSaveExtensionFor(c.index, c.legacyShown, legacy).toQString(),
                  QString::fromLatin1(c.ext))
            << c.index;
    }
}

} // namespace
