// The settings store and its XML file format.
#include "CFxSettingsImpl.h"
#include "XmlSettingsFormat.h"
#include "SettingsTestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Converts to a QStringList so that one EXPECT_EQ checks names, spelling, count and order
// together.
QStringList Names(const std::vector<CFxString>& v)
{
    QStringList out;
    for (const CFxString& s : v)
        out << s.toQString();
    return out;
}

// Each test gets its own temporary folder, and reopening the same path within a test shows what
// really reached the file.
class SettingsStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("s.xml")) const { return dir.filePath(name); }
    // A store on an explicit path that does not exist yet: create the file first.
    std::unique_ptr<CFxSettingsImpl> open(const QString& file)
    {
        // An existing file is left alone, so a second open reads what the first store wrote.
        if (!QFile::exists(file))
            WriteFile(file, "");
        // The store writes its changes when it is destroyed. Tests therefore end the writer with a
        // scope block or a temporary before they look at the file.
        return std::make_unique<CFxSettingsImpl>(1, file, false);
    }
};

TEST_F(SettingsStore, WritesEveryTypeWithTheExactLayout)
{
    {
        auto s = open(path());
        // The values are set in a different order from the expected file: preferences_display
        // comes first here and last there. The layout follows the sorted names, with groups and
        // values mixed, as in b, bytes, d, list, s.
        s->SetInt(QStringLiteral("preferences_display"), QStringLiteral("HistoryLines"), 400);
        s->SetInt64(QStringLiteral("a/b"), QStringLiteral("big"), -5000000000LL);
        // 18000000000000000000 is above the signed 64-bit maximum of about 9.22e18, so it would
        // come back negative if it passed through a signed type.
        s->SetUInt64(QStringLiteral("a/b"), QStringLiteral("ubig"), 18000000000000000000ULL);
        s->SetValue(QStringLiteral("a"), QStringLiteral("d"), 2.5);
        s->SetString(QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("x<&\"y"));
        // The length is given because the first byte is zero and would otherwise end the literal.
        // The bytes 00 01 ff split into the 6-bit groups 0, 0, 7, 63, which are AAH/ in Base64.
        s->SetByteArrayValue(QStringLiteral("a"), QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3));
        s->SetVariant(QStringLiteral("a"), QStringLiteral("list"),
                      QVariantList{1, QStringLiteral("t"), QVariantList{2.5}});
    }
    // Compared as exact text, so indentation, attribute order and escaping are all fixed here.
    // List elements are numbered from 0 at each level, which is why the nested list starts again
    // at list_element_0.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<settings>\n"
        "    <group name=\"a\">\n"
        "        <group name=\"b\">\n"
        "            <setting name=\"big\" type=\"qlonglong\" value=\"-5000000000\"/>\n"
        "            <setting name=\"ubig\" type=\"qulonglong\" value=\"18000000000000000000\"/>\n"
        "        </group>\n"
        "        <setting name=\"bytes\" type=\"QByteArray\" value=\"AAH/\"/>\n"
        "        <setting name=\"d\" type=\"double\" value=\"2.5\"/>\n"
        "        <setting name=\"list\" type=\"QVariantList\">\n"
        "            <setting name=\"list_element_0\" type=\"int\" value=\"1\"/>\n"
        "            <setting name=\"list_element_1\" type=\"QString\" value=\"t\"/>\n"
        "            <setting name=\"list_element_2\" type=\"QVariantList\">\n"
        "                <setting name=\"list_element_0\" type=\"double\" value=\"2.5\"/>\n"
        "            </setting>\n"
        "        </setting>\n"
        "        <setting name=\"s\" type=\"QString\" value=\"x&lt;&amp;&quot;y\"/>\n"
        "    </group>\n"
        "    <group name=\"preferences_display\">\n"
        "        <setting name=\"HistoryLines\" type=\"int\" value=\"400\"/>\n"
        "    </group>\n"
        "</settings>\n");
    EXPECT_EQ(ReadAll(path()), expected);
    EXPECT_TRUE(XmllintAccepts(path()));

    auto s = open(path());
    // Comparing variants checks the type as well as the number: the value has to return as
    // qlonglong, not as a double or text.
    EXPECT_EQ(s->GetVariant(QStringLiteral("a/b"), QStringLiteral("big")), QVariant(qlonglong(-5000000000LL)));
    EXPECT_EQ(s->GetVariant(QStringLiteral("a/b"), QStringLiteral("ubig")).metaType().id(), QMetaType::ULongLong);
    EXPECT_EQ(s->GetValueType(QStringLiteral("a"), QStringLiteral("d")), 3);
    EXPECT_EQ(s->GetString(QStringLiteral("a"), QStringLiteral("s")), QStringLiteral("x<&\"y"));
    EXPECT_EQ(s->GetValueType(QStringLiteral("a"), QStringLiteral("bytes")), 5);
    const QVariant list = s->GetVariant(QStringLiteral("a"), QStringLiteral("list"));
    ASSERT_EQ(list.metaType().id(), QMetaType::QVariantList);
    EXPECT_EQ(list.toList().size(), 3);
    // The elements are visible as keys below the list.
    EXPECT_EQ(s->GetString(QStringLiteral("a/list"), QStringLiteral("list_element_1")), QStringLiteral("t"));
}

TEST_F(SettingsStore, ByteArrayOfEveryByteSurvivesBase64)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // The temporary store is destroyed at the end of this statement, so the file is complete
    // before the next line opens it again.
    open(path())->SetByteArrayValue(QStringLiteral("g"), QStringLiteral("k"), all);
    EXPECT_EQ(open(path())->GetByteArrayValue(QStringLiteral("G"), QStringLiteral("K")), all);
    // 256 bytes give 344 Base64 characters; finding them as one piece shows that the writer puts
    // no line breaks into the value.
    EXPECT_TRUE(ReadAll(path()).contains(QString::fromLatin1(all.toBase64())));
}

TEST_F(SettingsStore, KeysAndGroupsMatchWithoutRegardToCase)
{
    {
        auto s = open(path());
        s->SetInt(QStringLiteral("Preferences_Display"), QStringLiteral("HistoryLines"), 7);
        // The second write differs only in case, so it replaces the value 7 by 9 but leaves the
        // stored spelling as it was.
        s->SetInt(QStringLiteral("preferences_display"), QStringLiteral("historylines"), 9);
        EXPECT_EQ(s->GetInt(QStringLiteral("PREFERENCES_DISPLAY"), QStringLiteral("HISTORYLINES")), 9);
        EXPECT_EQ(Names(s->GetKeys(QStringLiteral("preferences_display"))), QStringList{QStringLiteral("HistoryLines")});
    }
    // One element, spelled as first written.
    EXPECT_EQ(ReadAll(path()).count(QStringLiteral("historylines"), Qt::CaseInsensitive), 1);
    auto s = open(path());
    EXPECT_TRUE(s->HasGroup(QStringLiteral("PREFERENCES_display")));
    EXPECT_TRUE(s->Contains(QStringLiteral("preferences_DISPLAY"), QStringLiteral("historyLINES")));
    EXPECT_EQ(s->GetInt(QStringLiteral("preferences_display"), QStringLiteral("HistoryLines")), 9);
}

TEST_F(SettingsStore, EmptyLevelsAreDropped)
{
    // Splitting /a//b/ at the slashes gives empty, a, empty, b, empty; without the empty levels
    // the path is a/b.
    open(path())->SetInt(QStringLiteral("/a//b/"), QStringLiteral("k"), 3);
    auto s = open(path());
    EXPECT_EQ(s->GetInt(QStringLiteral("a/b"), QStringLiteral("k")), 3);
    EXPECT_EQ(Names(s->GetGroups(QStringLiteral("a"))), QStringList{QStringLiteral("b")});
}

TEST_F(SettingsStore, HandEditedFileIsReadAsWritten)
{
    // The element names root, folder, x, y and z are not the ones the writer uses, yet the values
    // are found. The attributes decide: an element with a type is a value, and one without, such
    // as g or inner, is a group.
    WriteFile(path(), "<?xml version=\"1.0\"?>\n"
                      "<root><folder name=\"g\">"
                      "<x name=\"bad\" type=\"int\" value=\"abc\"/>"
                      "<x name=\"odd\" type=\"NoSuchType\" value=\"42\"/>"
                      "<x name=\"novalue\" type=\"double\"/>"
                      "<x name=\"dup\" type=\"int\" value=\"1\"/><x name=\"dup\" type=\"int\" value=\"2\"/>"
                      "<x name=\"l\" type=\"QVariantList\"><y name=\"list_element_0\" type=\"int\" value=\"5\"/>"
                      "<y name=\"inner\"><z name=\"q\" type=\"int\" value=\"1\"/></y></x>"
                      "</folder></root>");
    auto s = open(path());
    // Text that does not convert keeps its declared type, so bad is still an int and reads as 0.
    EXPECT_EQ(s->GetValueType(QStringLiteral("g"), QStringLiteral("bad")), 1);
    EXPECT_EQ(s->GetInt(QStringLiteral("g"), QStringLiteral("bad")), 0);
    // An unknown type name does not lose the value: it is reported as type 4, and GetInt still
    // converts its text to 42.
    EXPECT_EQ(s->GetValueType(QStringLiteral("g"), QStringLiteral("odd")), 4);
    EXPECT_EQ(s->GetInt(QStringLiteral("g"), QStringLiteral("odd")), 42);
    EXPECT_EQ(s->GetDouble(QStringLiteral("g"), QStringLiteral("novalue")), 0.0);
    // When a name occurs twice in a group, the later element wins.
    EXPECT_EQ(s->GetInt(QStringLiteral("g"), QStringLiteral("dup")), 2);
    // A group inside a list carries no value and is skipped.
    EXPECT_EQ(s->GetVariant(QStringLiteral("g"), QStringLiteral("l")).toList(), QVariantList{5});
    EXPECT_FALSE(s->Contains(QStringLiteral("g/l/inner"), QStringLiteral("q")));
}

TEST_F(SettingsStore, UnreadableFilesGiveAnEmptyStoreAndAreKept)
{
    // The three cases are a file of no bytes, text that is not XML, and XML that breaks off. The
    // order matters, because the last content stays on disk for the second half of the test.
    for (const QByteArray& content : {QByteArray(), QByteArray("just some text"), QByteArray("<settings><group")}) {
        WriteFile(path(), content);
        auto s = open(path());
        EXPECT_TRUE(s->IsEmpty()) << content.constData();
    }
    // Writing over a file that could not be read keeps the old bytes beside it.
    QFile::remove(path() + QStringLiteral(".bad"));
    {
        // The file still holds the broken-off XML from the last pass of the loop. Only the change
        // below makes the store write, and the old bytes then have to appear under the .bad name.
        auto s = open(path());
        s->SetInt(QStringLiteral("g"), QStringLiteral("k"), 1);
    }
    EXPECT_EQ(ReadAll(path() + QStringLiteral(".bad")), QStringLiteral("<settings><group"));
    EXPECT_EQ(open(path())->GetInt(QStringLiteral("g"), QStringLiteral("k")), 1);
}

TEST_F(SettingsStore, ValueNamedLikeAGroupKeepsTheGroup)
{
    {
        auto s = open(path());
        s->SetInt(QStringLiteral("a/b"), QStringLiteral("c"), 1);
        // Names match without regard to case, so the value a/B and the group a/b share one path.
        // Neither may displace the other, in memory or in the file.
        s->SetInt(QStringLiteral("a"), QStringLiteral("B"), 2); // a value named like the group
    }
    EXPECT_TRUE(XmllintAccepts(path()));
    auto s = open(path());
    EXPECT_EQ(s->GetInt(QStringLiteral("a/b"), QStringLiteral("c")), 1);
    EXPECT_EQ(s->GetInt(QStringLiteral("a"), QStringLiteral("b")), 2);
    EXPECT_TRUE(s->HasGroup(QStringLiteral("a/b")));
}

TEST_F(SettingsStore, RemoveAndGroups)
{
    auto s = open(path());
    s->SetInt(QStringLiteral("g/sub"), QStringLiteral("k"), 1);
    s->SetInt(QStringLiteral("g"), QStringLiteral("v"), 2);
    s->SetInt(QStringLiteral("h"), QStringLiteral("v"), 3);
    // Contains answers for values only: g/sub exists as a group, so it is false here while
    // HasChildGroup is true.
    EXPECT_FALSE(s->Contains(QStringLiteral("g"), QStringLiteral("sub")));
    EXPECT_TRUE(s->HasChildGroup(QStringLiteral("G"), QStringLiteral("SUB")));
    EXPECT_EQ(Names(s->GetGroups(QString())), (QStringList{QStringLiteral("g"), QStringLiteral("h")}));
    // An empty key removes the whole group, both the value g/v and everything below g/sub.
    s->Remove(QStringLiteral("g"), QString());
    EXPECT_FALSE(s->HasGroup(QStringLiteral("g")));
    EXPECT_TRUE(s->HasGroup(QStringLiteral("h")));
    // The key may carry group levels itself, so an empty group with h/v names the value v in h. A
    // group exists only through the values below it, so h disappears with its last one.
    s->Remove(QString(), QStringLiteral("h/v"));
    EXPECT_TRUE(s->IsEmpty());
    EXPECT_FALSE(s->HasGroup(QStringLiteral("h")));
}

TEST_F(SettingsStore, ReplacingAListDropsItsOldElements)
{
    {
        auto s = open(path());
        // Elements are kept as separate keys below the list. If the second call did not clear
        // them, list_element_1 and list_element_2 would survive and the list would read back as 7,
        // 2, 3.
        s->SetVariant(QStringLiteral("g"), QStringLiteral("l"), QVariantList{1, 2, 3});
        s->SetVariant(QStringLiteral("g"), QStringLiteral("l"), QVariantList{7});
    }
    EXPECT_EQ(open(path())->GetVariant(QStringLiteral("g"), QStringLiteral("l")).toList(), QVariantList{7});
}

TEST_F(SettingsStore, NothingIsWrittenWithoutAChange)
{
    // The three spaces and the missing XML declaration differ from what the writer produces, so
    // any rewrite would show in the comparison, even one with the same values.
    WriteFile(path(), "<settings>   <setting name=\"k\" type=\"int\" value=\"1\"/></settings>");
    {
        auto s = open(path());
        EXPECT_EQ(s->GetInt(QString(), QStringLiteral("k")), 1);
    }
    EXPECT_EQ(ReadAll(path()), QStringLiteral("<settings>   <setting name=\"k\" type=\"int\" value=\"1\"/></settings>"));
}

TEST(XmlSettingsFormat, WriteThenReadGivesTheSameMap)
{
    // The entry removed/q has a key but an invalid value. It has to survive as a key, so the check
    // below uses contains: value would give an invalid variant for an absent key too.
    XmlSettingsMap map{{QStringLiteral("a/x"), 1}, {QStringLiteral("b"), QStringLiteral("t")},
                       {QStringLiteral("removed/q"), QVariant()}};
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(WriteXmlSettingsFile(buffer, map));
    // Writing leaves the position at the end of the buffer; without going back, the reader would
    // find no data.
    buffer.seek(0);
    XmlSettingsMap back;
    ASSERT_TRUE(ReadXmlSettingsFile(buffer, back));
    EXPECT_EQ(back.value(QStringLiteral("a/x")), QVariant(1));
    EXPECT_EQ(back.value(QStringLiteral("b")), QVariant(QStringLiteral("t")));
    EXPECT_TRUE(back.contains(QStringLiteral("removed/q")));
}

} // namespace

#include "OdResBuf.h"

namespace {

TEST_F(SettingsStore, ResultBufferConversions)
{
    auto s = open(path());
    const QString g = QStringLiteral("g");
    // The original result buffer code is not stored. The bool is kept as an int and comes back as
    // kRtInt32, and the angle comes back as a plain kRtDouble.
    s->SetResBufValue(g, QStringLiteral("b"), OdResBuf::newRb(OdResBuf::kDxfBool, true));
    s->SetResBufValue(g, QStringLiteral("i16"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(-7)));
    s->SetResBufValue(g, QStringLiteral("a"), OdResBuf::newRb(OdResBuf::kRtAngle, 1.5));
    s->SetResBufValue(g, QStringLiteral("t"), OdResBuf::newRb(OdResBuf::kRtString, OdString(QStringLiteral("x"))));
    // 2 to the power of 40 does not fit in 32 bits, so this value shows that the 64-bit kind is
    // kept on the way in and out.
    s->SetResBufValue(g, QStringLiteral("big"), OdResBuf::newRb(OdResBuf::kDxfInt64, OdInt64(1) << 40));
    // A point has no stored form here, and a null pointer has nothing to store; in both cases no
    // key is created.
    s->SetResBufValue(g, QStringLiteral("pt"), OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 3)));
    s->SetResBufValue(g, QStringLiteral("null"), OdResBufPtr());
    EXPECT_EQ(s->GetValueType(g, QStringLiteral("b")), 1);
    EXPECT_EQ(s->GetInt(g, QStringLiteral("b")), 1);
    EXPECT_EQ(s->GetInt(g, QStringLiteral("i16")), -7);
    EXPECT_FALSE(s->Contains(g, QStringLiteral("pt")));
    EXPECT_FALSE(s->Contains(g, QStringLiteral("null")));

    EXPECT_EQ(s->GetResBufValue(g, QStringLiteral("b"), 0)->restype(), OdResBuf::kRtInt32);
    EXPECT_EQ(s->GetResBufValue(g, QStringLiteral("big"), 0)->restype(), 160);
    EXPECT_EQ(s->GetResBufValue(g, QStringLiteral("big"), 0)->getInt64(), OdInt64(1) << 40);
    EXPECT_EQ(s->GetResBufValue(g, QStringLiteral("a"), 0)->restype(), OdResBuf::kRtDouble);
    EXPECT_EQ(s->GetResBufValue(g, QStringLiteral("t"), 0)->getString().toQString(), QStringLiteral("x"));
    // Missing values by the expected kind.
    const struct { int kind; int code; } missing[] = {{0, 5000}, {1, 5010}, {2, 160}, {3, 5001}, {4, 5005}, {5, 310}, {9, 5000}};
    // With no stored value, the third argument chooses the code of the buffer that is returned, so
    // callers get a buffer rather than null. The unknown kind 9 gives the same 5000 as kind 0.
    for (const auto& m : missing)
        EXPECT_EQ(s->GetResBufValue(g, QStringLiteral("none"), m.kind)->restype(), m.code) << m.kind;
    EXPECT_EQ(s->GetResBufValue(g, QStringLiteral("none"), 3)->getDouble(), 0.0);
}

} // namespace

// A profile named so that it finds no profiles folder keeps its values in memory and writes no
// file into the folder the program was started from.
TEST_F(SettingsStore, AProfileWithoutItsFolderWritesNothingWhereTheProgramStarted)
{
    // The current directory belongs to the whole process, so it is remembered here and put back
    // before the checks at the end.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        // The first argument is 0 with a profile name, where the fixture passes 1 with a file
        // path. The block destroys the store before the folder is listed, so a write on
        // destruction would be noticed too.
        CFxSettingsImpl s(0, QStringLiteral("a\\b"), false);
        s.SetInt(QStringLiteral("g"), QStringLiteral("k"), 7);
        EXPECT_EQ(s.GetInt(QStringLiteral("g"), QStringLiteral("k")), 7);
        // Sync reports failure because there is no file to write to, although the value is still
        // readable from memory.
        EXPECT_FALSE(s.Sync());
    }
    QDir::setCurrent(before);
    // Hidden entries are included so that a file with a leading dot would also fail the test.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A point is read as a point typed in the default units, from the origin; what is no point
// gives the origin.
TEST_F(SettingsStore, PointsAreReadAsTypedPoints)
{
    auto s = open(path());
    const QString g = QStringLiteral("variables");
    // 3-1/4 means three and a quarter, and 2<90 is a distance of 2 at 90 degrees, which gives 0,2.
    // The third coordinate of 5,6,7 is dropped, and a lone 3 is not a point.
    const struct { const char* text; double x, y; } cases[] = {
        {"3,4", 3, 4}, {" -1.5 , 2e1 ", -1.5, 20}, {"5,6,7", 5, 6}, {"1/2,3-1/4", 0.5, 3.25},
        {"2<90", 0, 2}, {"@1,1", 1, 1}, {"3", 0, 0}, {"abc,1", 0, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        s->SetString(g, QStringLiteral("pt"), QString::fromLatin1(c.text));
        // The start value -99 appears in no case, so a call that left an output untouched would
        // fail even where the origin is expected.
        double x = -99, y = -99;
        s->GetPoint2d(g, QStringLiteral("pt"), x, y);
        // A tolerance is needed because the polar case goes through sine and cosine, where the
        // cosine of 90 degrees is not exactly 0.
        EXPECT_NEAR(x, c.x, 1e-9) << c.text;
        EXPECT_NEAR(y, c.y, 1e-9) << c.text;
    }
    double x = -99, y = -99;
    s->GetPoint2d(g, QStringLiteral("missing"), x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

// The typed values of the application variables: each number is written in its own Qt type and
// survives the file; a read takes a value of its own type as it is and converts any other,
// giving 0 for what does not convert and refusing (fits false, value 0) what does not fit.
TEST_F(SettingsStore, TypedValuesKeepTheirTypeAndReadBackByType)
{
    const QString g = QStringLiteral("variables");
    {
        auto s = open(path());
        s->SetValue(g, QStringLiteral("s"), short(-7));
        s->SetValue(g, QStringLiteral("b"), true);
        // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an
        // int, so its negation would have a wider type.
        s->SetValue(g, QStringLiteral("l"), qint32(-2147483647 - 1));
        s->SetValue(g, QStringLiteral("u"), quint32(0xFFFFFFFFu));
        s->SetValue(g, QStringLiteral("d"), 0.1);
    }
    auto s = open(path());
    // The 32-bit integers are expected as Long and ULong, not Int and UInt, so they stay distinct
    // from values stored with SetInt.
    const struct { const char* key; int type; } types[] = {
        {"s", QMetaType::Short}, {"b", QMetaType::Bool}, {"l", QMetaType::Long},
        {"u", QMetaType::ULong}, {"d", QMetaType::Double}};
    for (const auto& t : types)
        EXPECT_EQ(s->GetVariant(g, QString::fromLatin1(t.key)).metaType().id(), t.type) << t.key;
    EXPECT_EQ(s->GetValue<short>(g, QStringLiteral("s")), -7);
    EXPECT_TRUE(s->GetValue<bool>(g, QStringLiteral("b")));
    EXPECT_EQ(s->GetValue<qint32>(g, QStringLiteral("l")), -2147483647 - 1);
    EXPECT_EQ(s->GetVariant(g, QStringLiteral("u")).toULongLong(), 0xFFFFFFFFull);
    EXPECT_EQ(s->GetValue<double>(g, QStringLiteral("d")), 0.1);

    struct Row { QVariant stored; short asShort; bool fits; };
    const Row rows[] = {
        {QVariant(QStringLiteral("12")), 12, true},
        {QVariant(QStringLiteral("abc")), 0, true},      // does not convert: 0, not refused
        {QVariant(70000), 0, false},                    // 4464 in 16 bits: refused
        {QVariant(qlonglong(-32768)), -32768, true},
        {QVariant(), 0, true},                           // no value
    };
    for (const Row& r : rows) {
        s->SetVariant(g, QStringLiteral("x"), r.stored);
        // Preset to the opposite of the expected result, so a GetValue that never set the flag
        // would fail in each row.
        bool fits = !r.fits;
        EXPECT_EQ(s->GetValue<short>(g, QStringLiteral("x"), &fits), r.asShort) << r.stored.toString().toStdString();
        EXPECT_EQ(fits, r.fits) << r.stored.toString().toStdString();
    }
    bool fits = true;
    // This needs a 64-bit long. The low 32 bits of 4294967296 are all zero, so plain truncation
    // would also give 0; only the flag shows that the value was refused.
    s->SetVariant(g, QStringLiteral("x"), QVariant::fromValue<long>(4294967296L));
    EXPECT_EQ(s->GetValue<qint32>(g, QStringLiteral("x"), &fits), 0);
    EXPECT_FALSE(fits);
    // Unlike abc, the text inf does convert to a double, but to infinity, which is refused as a
    // value that does not fit.
    s->SetString(g, QStringLiteral("x"), QStringLiteral("inf"));
    EXPECT_EQ(s->GetValue<double>(g, QStringLiteral("x"), &fits), 0.0);
    EXPECT_FALSE(fits);
    // The flag is still false from the read before, so this also shows that a missing value sets
    // it to true.
    EXPECT_EQ(s->GetValue<double>(g, QStringLiteral("missing"), &fits), 0.0);
    EXPECT_TRUE(fits);
    EXPECT_FALSE(s->GetValue<bool>(g, QStringLiteral("missing")));
}
