// What an add-on hands the interface is untrusted: one table of hostile calls, each with what
// the interface must answer, and that nothing it did not hand out was freed.
#include "AddOnInterfaceFixture.h"
#include "KVTChains.h"
#include "KVTMemory.h"
#include "KVTNames.h"
#include "KVTText.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <QTextCodec>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using SafetyTest = AddOnInterfaceTest;

// One row of the table. `call` runs a whole misuse sequence, including its own clean-up, and boils
// it down to one int; rows that also check a side effect return something other than the
// interface's answer when that check fails.
struct Case
{
  const char* what;
  std::function<int()> call;
  int expected;
};

} // namespace

TEST_F(SafetyTest, HostileCallsAreRefused)
{
  // Static storage lets a lambda without captures name the node; what counts for the row is that
  // the interface never handed it out.
  static kvt_resbufW onStack{};
  const Case cases[] = {
    {"a node on the add-on's stack is not freed", [] { return kvt_FreeListW(&onStack); }, KVT_RESULT_ERROR},
    {"a node of the add-on's own allocator is not freed",
     [] {
       auto* mine = static_cast<kvt_resbufW*>(std::calloc(1, sizeof(kvt_resbufW)));
       // The answer is taken while the block is still allocated. Had the interface freed it, the
       // `std::free` after it would be a second free of the same block.
       const int result = kvt_FreeListW(mine);
       std::free(mine);
       return result;
     },
     KVT_RESULT_ERROR},
    {"a chain freed twice is refused the second time",
     [] {
       kvt_resbufW* chain = kvt_NewResBufW(KVT_RT_SHORT);
       kvt_FreeListW(chain);
       return kvt_FreeListW(chain);
     },
     KVT_RESULT_ERROR},
    {"a chain freed before is not read",
     [] {
       kvt_resbufW* chain = kvt_BuildList(KVT_RT_SHORT, 1, KVT_RT_SHORT, 2, 0);
       kvt_FreeListW(chain);
       kvt_resbufW* copy = nullptr;
       // Both readers of a chain get the dead one. They must answer alike and leave `copy` null;
       // otherwise the row yields 0 instead of their common answer.
       const int copied = kvt_CopyListW(chain, &copy);
       const int returned = kvt_ReturnListW(chain);
       return copy || copied != returned ? 0 : copied;
     },
     KVT_RESULT_ERROR},
    {"a chain with a node freed before is not followed past it",
     [] {
       kvt_resbufW* a = kvt_BuildList(KVT_RT_SHORT, 1, KVT_RT_SHORT, 2, KVT_RT_SHORT, 3, 0);
       kvt_resbufW* rest = a->next;
       // The tail is cut off, freed and linked back, so a live head points at a dead node.
       a->next = nullptr;
       kvt_FreeListW(rest);
       a->next = rest;
       kvt_resbufW* copy = nullptr;
       const int result = kvt_CopyListW(a, &copy);
       // The dead tail is unlinked again before the head is freed, so this last call sees an
       // ordinary chain of one node and the live count comes out even.
       a->next = nullptr;
       kvt_FreeListW(a);
       return copy ? 0 : result;
     },
     KVT_RESULT_ERROR},
    {"an 8-bit node is not freed as a wide one",
     [] {
       kvt_resbufA* narrow = kvt_NewResBufA(KVT_RT_SHORT);
       const int result = kvt_FreeListW(reinterpret_cast<kvt_resbufW*>(narrow));
       // The matching 8-bit call takes the node back; if the wide call had already released it,
       // the live count after the table would be off.
       kvt_FreeListA(narrow);
       return result;
     },
     KVT_RESULT_ERROR},
    {"a chain that loops is not copied",
     [] {
       kvt_resbufW* a = kvt_BuildList(KVT_RT_SHORT, 1, KVT_RT_SHORT, 2, 0);
       a->next->next = a;
       kvt_resbufW* copy = nullptr;
       const int result = kvt_CopyListW(a, &copy);
       // The loop is opened again so that the clean-up works on a plain chain of two nodes.
       a->next->next = nullptr;
       kvt_FreeListW(a);
       return copy ? 0 : result;
     },
     KVT_RESULT_ERROR},
    {"a chain that loops is freed once, node by node",
     [] {
       kvt_resbufW* a = kvt_BuildList(KVT_RT_SHORT, 1, KVT_RT_SHORT, 2, 0);
       a->next->next = a;
       // There is no clean-up here on purpose: the answer is an error because of the loop, yet
       // both nodes must be gone, which the live count after the table shows.
       return kvt_FreeListW(a);
     },
     KVT_RESULT_ERROR},
    {"a negative binary count is refused",
     [] {
       kvt_resbufW chunk{};
       chunk.restype = 310;
       // Taken as an unsigned length, -4 would become an enormous size, so the count has to be
       // checked before any bytes are copied.
       chunk.value.binary.count = -4;
       kvt_resbufW* copy = nullptr;
       return kvt_CopyListW(&chunk, &copy);
     },
     KVT_RESULT_ERROR},
    {"a null text in a node reads as empty",
     [] {
       kvt_resbufW text{};
       text.restype = KVT_RT_STRING;
       // The zeroed node has a null string pointer. Conversion must still produce a node, with a
       // null string in it, and that new chain is the one to free; the source is a local.
       kvt_resbufA* narrow = kvt_ConvertToAChain(&text);
       const int result = narrow && narrow->value.string == nullptr ? KVT_RESULT_OK : KVT_RESULT_ERROR;
       kvt_FreeListA(narrow);
       return result;
     },
     KVT_RESULT_OK},
    {"a null out-pointer is refused before anything is done",
     [] { return kvt_CopyListW(nullptr, nullptr); }, KVT_RESULT_ERROR},
    {"a variable is not read into a null node", [] { return kvt_GetVariableA("CLAYER", nullptr); }, KVT_RESULT_ERROR},
  };
  // Building the table runs none of the calls, so this is the count before the first misuse. It is
  // compared once after all rows, so a mismatch there does not say which row caused it.
  const std::size_t live = KVTMemory::LiveCount();
  for (const Case& c : cases)
    EXPECT_EQ(c.call(), c.expected) << c.what;
  EXPECT_EQ(KVTMemory::LiveCount(), live) << "blocks handed out and not freed, or freed that were not";

  // Blocks and strings go back only as what they were handed out as.
  char* text = kvt_AllocStringA(4);
  // Neither the plain block call nor the wide string call may release an 8-bit string, so the
  // count stays one above the start. The matching call then releases it, and its repetition must
  // not lower the count again.
  kvt_FreeMemory(text);
  kvt_FreeStringW(reinterpret_cast<char16_t*>(text));
  EXPECT_EQ(KVTMemory::LiveCount(), live + 1);
  kvt_FreeStringA(text);
  kvt_FreeStringA(text);
  EXPECT_EQ(KVTMemory::LiveCount(), live);
}

TEST_F(SafetyTest, EntityNamesOfAnotherDrawingOrAClosedOneNameNothing)
{
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(document.database->getModelSpaceId().safeOpenObject(OdDb::kForWrite).get());
  // The line must be in a drawing before it has an id to be named by.
  const OdDbObjectId id = space->appendOdDbEntity(line.get());
  kvt_name name;
  KVTNames::NameOf(id, name);
  EXPECT_NE(name[0], 0u);
  OdDbObjectId found;
  EXPECT_TRUE(KVTNames::Resolve(name, found, document.database.get()));
  EXPECT_EQ(found, id);
  // The same name asked for in another drawing, a forged generation, and after the drawing went.
  CFxDatabaseImplPtr other = EngineDatabaseScope::newDatabase();
  EXPECT_FALSE(KVTNames::Resolve(name, found, other.get()));
  // The first word is kept and the second raised by one, so the name differs from a valid one as
  // little as possible. This lookup and the last one pass no database, so they do not merely
  // repeat the wrong-drawing case.
  const kvt_name forged = {name[0], name[1] + 1};
  EXPECT_FALSE(KVTNames::Resolve(forged, found, nullptr));
  api.SetDocument(nullptr);
  EXPECT_FALSE(KVTNames::Resolve(name, found, nullptr));
}

TEST_F(SafetyTest, OutputStaysWithinTheCallersBuffer)
{
  char buffer[8];
  // The filler makes a write past the given size visible: with size 4, "abc" and its terminator
  // fill indexes 0 to 3, and index 4 must still be 'x'.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_TRUE(KVTText::CopyOutA(QStringLiteral("abcdef"), buffer, 4));
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'x');
  // With size 0 there is no room even for the terminator, so the call has to fail rather than
  // write one.
  EXPECT_FALSE(KVTText::CopyOutA(QStringLiteral("abc"), buffer, 0));
  EXPECT_FALSE(KVTText::CopyOutA(QStringLiteral("abc"), nullptr, 8));
  // Wide sizes count 16-bit units, not bytes: three units hold "ab" and the terminator.
  char16_t wide[3];
  EXPECT_TRUE(KVTText::CopyOutW(QStringLiteral("abc"), wide, 3));
  EXPECT_EQ(std::u16string(wide), u"ab");

  // A cut falls between characters: never inside the bytes of one in the 8-bit code page, nor
  // between the halves of a wide surrogate pair.
  KVTText::SetCodec(QTextCodec::codecForName("UTF-8"));
  struct Case
  {
    int size;
    const char* expected;
  };
  // In UTF-8 the accented letter takes two bytes and "t" one, so the whole text needs 5 bytes and
  // a terminator. Size 2 leaves one byte, too few for the first letter; size 5 leaves four, of
  // which three are used because the last letter needs two.
  for (const Case& c : {Case{2, ""}, Case{3, "\xC3\xA9"}, Case{4, "\xC3\xA9t"}, Case{5, "\xC3\xA9t"}, Case{6, "\xC3\xA9t\xC3\xA9"}}) {
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(KVTText::CopyOutA(QStringLiteral("\u00e9t\u00e9"), buffer, c.size));
    EXPECT_STREQ(buffer, c.expected) << c.size;
  }
  // Without this the UTF-8 codec would stay set for whatever converts text next.
  KVTText::SetCodec(nullptr);
  // The clef takes two UTF-16 units, so the text is three units long and needs four with its
  // terminator. Size 3 has room for "a" and half the clef, and the half is dropped.
  const QString clef = QStringLiteral("a") + QString::fromUcs4(U"\U0001D11E");
  EXPECT_TRUE(KVTText::CopyOutW(clef, wide, 3));
  EXPECT_EQ(std::u16string(wide), u"a");
  char16_t whole[4];
  EXPECT_TRUE(KVTText::CopyOutW(clef, whole, 4));
  EXPECT_EQ(QString::fromStdU16String(whole), clef);
}

TEST_F(SafetyTest, AddOnTextReachesTheCommandWindowEncodedAndIsNoFormat)
{
  struct Case
  {
    const char* what;
    std::function<void()> print;
    QString shown;
  };
  // A working `%n` would store 2 here, the characters printed so far; the check after the loop
  // expects the 0 to survive.
  int written = 0;
  // The number row works out as follows: 2.25 is exact in binary, so one decimal rounds the tie to
  // the even digit, 2.2, and width 5 puts two blanks before it.
  const Case cases[] = {
    {"print, wide", [] { kvt_PrintW(u"<b>&"); }, QStringLiteral("&lt;b&gt;&amp;")},
    {"print, 8-bit", [] { kvt_PrintA("<i>"); }, QStringLiteral("&lt;i&gt;")},
    {"printf, 8-bit", [] { kvt_PrintfA("%s|%d", "<x>", 5); }, QStringLiteral("&lt;x&gt;|5")},
    {"printf, wide", [] { kvt_PrintfW(u"%ls %s %5.1f", u"<y>", u"z", 2.25); }, QStringLiteral("&lt;y&gt; z   2.2")},
    {"%n writes nothing", [&written] { kvt_PrintfA("ab%n", &written); }, QStringLiteral("ab")},
    {"an error line without a text", [] { kvt_ErrorMessageW(nullptr); }, QStringLiteral("***** ERROR *****\n")},
  };
  for (const Case& c : cases) {
    // The recorded output gathers over calls, so it is emptied per row, and joined because one
    // print may arrive in several pieces.
    services.printed.clear();
    c.print();
    EXPECT_EQ(services.printed.join(QString()), c.shown) << c.what;
  }
  EXPECT_EQ(written, 0);
}

// A text printed with a precision is read no further than the precision: an add-on's buffer
// that ends right after those characters (here at the end of readable memory) is not run past.
TEST_F(SafetyTest, PrintedTextIsReadNoFurtherThanItsPrecision)
{
  // Two readable pages, each followed by one that cannot be read.
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  // One mapping of four pages; the second and fourth lose all access below, so a read running off
  // the first or third ends the program instead of passing unnoticed.
  char* pages = static_cast<char*>(mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(static_cast<void*>(pages), MAP_FAILED);
  ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
  ASSERT_EQ(mprotect(pages + 3 * page, page, PROT_NONE), 0);
  // The three letters fill the last bytes of the first page and have no terminator; even looking
  // for one at the fourth byte would hit the closed page.
  char* narrow = pages + page - 3;
  std::memcpy(narrow, "abc", 3);
  // Two 16-bit units, four bytes, end exactly at the fourth page.
  char16_t* wide = reinterpret_cast<char16_t*>(pages + 3 * page) - 2;
  wide[0] = u'x';
  wide[1] = u'y';
  struct Case
  {
    const char* what;
    std::function<void()> print;
    QString shown;
  };
  // The rows cover both places a precision can come from and both string widths. In the last one,
  // width 5 pads the two characters with three blanks, so padding must not lead to more being
  // read.
  const Case cases[] = {
    {"8-bit, a precision of its length", [narrow] { kvt_PrintfA("%.3s|", narrow); }, QStringLiteral("abc|")},
    {"8-bit, a precision from the arguments", [narrow] { kvt_PrintfA("%.*s|", 2, narrow); }, QStringLiteral("ab|")},
    {"wide, in a wide format", [wide] { kvt_PrintfW(u"%.2s|", wide); }, QStringLiteral("xy|")},
    {"wide, in an 8-bit format", [wide] { kvt_PrintfA("%5.2ls|", wide); }, QStringLiteral("   xy|")},
  };
  for (const Case& c : cases) {
    services.printed.clear();
    c.print();
    EXPECT_EQ(services.printed.join(QString()), c.shown) << c.what;
  }
  munmap(pages, 4 * page);
}
