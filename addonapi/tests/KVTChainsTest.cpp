// Chains through the C entries as add-ons call them: value classes, building, copying and
// freeing, the conversions between 8-bit and wide chains under two codecs, the group-node
// builders and the conversion to and from the engine's chains.
#include "AddOnInterfaceFixture.h"
#include "CFxSelectionSet.h"
#include "KVTChains.h"
#include "KVTMemory.h"
#include "KVTText.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSelectionSet.h"

#include <QTextCodec>

#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using ChainsTest = AddOnInterfaceTest;

int Count(const kvt_resbufW* chain)
{
  return KVTChain::Length(chain);
}

std::u16string Text(const kvt_resbufW* node)
{
  return node && node->value.string ? std::u16string(node->value.string) : std::u16string();
}

} // namespace

TEST_F(ChainsTest, ValueClassesOfCodes)
{
  const std::pair<int, int> cases[] = {
    {1071, 5010}, {1004, 5022}, {1040, 5001}, {1080, 1080}, {2000, 5005}, {5005, 5005}, {-3, -3},
    {-1, 5006},   {-4, 5005},   {0, 5005},    {10, 5009},   {62, 5003},   {85, 85},     {90, 5010},
    {310, 5022},  {330, 5006},  {999, 5005},  {1000, 5005}, {1010, 5009}, {-7, -7},     {5016, 5016},
  };
  for (const auto& [code, cls] : cases)
    EXPECT_EQ(kvt_GetValueClass(code), cls) << code;
}

TEST_F(ChainsTest, BuildListMakesOneNodePerCodeAndStopsAtZero)
{
  EXPECT_EQ(kvt_BuildList(0), nullptr);
  EXPECT_EQ(kvt_BuildList(5000), nullptr);

  const double point[3] = {1.0, 2.0, 3.0};
  kvt_resbufW* chain = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, point, 0);
  ASSERT_EQ(Count(chain), 2);
  EXPECT_EQ(chain->restype, 0);
  EXPECT_EQ(Text(chain), u"LINE");
  EXPECT_EQ(chain->next->restype, 10);
  EXPECT_EQ(chain->next->value.point[1], 2.0);
  EXPECT_EQ(kvt_FreeListW(chain), KVT_RESULT_OK);

  // A code whose value has no form in a chain ends the build with nothing and ERRNO 13.
  for (int code : {85, -7}) {
    EXPECT_EQ(kvt_BuildList(KVT_RT_SHORT, 1, code, 0), nullptr) << code;
    EXPECT_EQ(document.database->getERRNO(), 13) << code;
  }
}

TEST_F(ChainsTest, TwoDimensionalPointsLieAtTheElevation)
{
  document.database->setSysVar(OdString(u"ELEVATION"), OdResBuf::newRb(OdResBuf::kRtDouble, 4.5).get());
  const double point[3] = {1.0, 2.0, 99.0};
  kvt_resbufW* wide = kvt_BuildList(KVT_RT_POINT2D, point, 0);
  kvt_resbufA* narrow = kvt_BuildListA(KVT_RT_POINT2D, point, 0);
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(wide->value.point[2], 4.5);
  EXPECT_EQ(narrow->value.point[2], 4.5);
  kvt_FreeListW(wide);
  kvt_FreeListA(narrow);

  // A 2D point handed as two doubles that end at a page nothing may read: x and y only are read.
  const long page = sysconf(_SC_PAGESIZE);
  char* pages = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(pages, MAP_FAILED);
  ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
  double* flat = reinterpret_cast<double*>(pages + page) - 2;
  flat[0] = 7.0;
  flat[1] = 8.0;
  kvt_resbufW* edge = kvt_BuildList(KVT_RT_POINT2D, flat, 0);
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->value.point[0], 7.0);
  EXPECT_EQ(edge->value.point[1], 8.0);
  EXPECT_EQ(edge->value.point[2], 4.5);
  kvt_FreeListW(edge);
  munmap(pages, 2 * page);
}

TEST_F(ChainsTest, BinaryChunksKeepTheirCountAndAZeroAfterTheirBytes)
{
  const unsigned char bytes[3] = {7, 8, 9};
  kvt_resbufW* chain = kvt_BuildList(1004, 3, bytes, 0);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->value.binary.count, 3);
  EXPECT_EQ(chain->value.binary.bytes[2], 9);
  EXPECT_EQ(chain->value.binary.bytes[3], 0);
  kvt_FreeListW(chain);

  // A chunk of no bytes copies as a count of 0 and no block.
  kvt_resbufW* empty = kvt_NewResBufW(310);
  kvt_resbufW* copy = nullptr;
  EXPECT_EQ(kvt_CopyListW(empty, &copy), KVT_RESULT_OK);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->value.binary.count, 0);
  EXPECT_EQ(copy->value.binary.bytes, nullptr);
  kvt_FreeListW(empty);
  kvt_FreeListW(copy);
}

TEST_F(ChainsTest, CopyOfNothingFailsAndFreeingNothingSucceeds)
{
  kvt_resbufW* copy = reinterpret_cast<kvt_resbufW*>(0x1);
  EXPECT_EQ(kvt_CopyListW(nullptr, &copy), KVT_RESULT_ERROR);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(kvt_FreeListW(nullptr), KVT_RESULT_OK);
  EXPECT_EQ(kvt_AllocMemory(0), nullptr);
  char16_t* text = kvt_AllocStringW(3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], 0);
  text[3] = u'x'; // room for three characters and the terminator
  kvt_FreeStringW(text);
}

TEST_F(ChainsTest, PinnedNodesStayAndAreCutOffFromWhatIsFreed)
{
  kvt_resbufW* chain = kvt_BuildList(KVT_RT_SHORT, 1, KVT_RT_SHORT, 2, KVT_RT_SHORT, 3, 0);
  ASSERT_EQ(Count(chain), 3);
  kvt_resbufW* second = chain->next;
  ASSERT_TRUE(KVTMemory::Pin(chain, 1));
  ASSERT_TRUE(KVTMemory::Pin(second, 1));
  const std::size_t before = KVTMemory::LiveCount();
  EXPECT_EQ(kvt_FreeListW(chain), KVT_RESULT_OK);
  EXPECT_EQ(KVTMemory::LiveCount(), before - 1);
  EXPECT_EQ(second->next, nullptr);
  KVTMemory::Pin(chain, -1);
  KVTMemory::Pin(second, -1);
  EXPECT_EQ(kvt_FreeListW(chain), KVT_RESULT_OK);
  EXPECT_EQ(KVTMemory::LiveCount(), before - 3);
}

TEST_F(ChainsTest, EightBitTextsUseTheCodecBothWays)
{
  struct Case
  {
    const char* codec;
    const char* bytes;
    std::u16string wide;
  };
  const Case cases[] = {
    {"UTF-8", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", u"Größe €"},
    {"ISO-8859-1", "Gr\xF6\xDF" "e", u"Größe"},
  };
  for (const Case& c : cases) {
    KVTText::SetCodec(QTextCodec::codecForName(c.codec));
    kvt_resbufA* narrow = kvt_BuildListA(KVT_RT_STRING, c.bytes, 0);
    kvt_resbufW* wide = kvt_ConvertToWChain(narrow);
    ASSERT_NE(wide, nullptr) << c.codec;
    EXPECT_EQ(Text(wide), c.wide) << c.codec;
    kvt_resbufA* back = kvt_ConvertToAChain(wide);
    ASSERT_NE(back, nullptr) << c.codec;
    EXPECT_STREQ(back->value.string, c.bytes) << c.codec;
    kvt_FreeListA(narrow);
    kvt_FreeListW(wide);
    kvt_FreeListA(back);
  }
  KVTText::SetCodec(nullptr);
}

TEST_F(ChainsTest, LongTextsAreCutIntoPiecesOf250Characters)
{
  const std::u16string text600(600, u'a');
  kvt_resbufW* chain = nullptr;
  ASSERT_EQ(kvt_NewLongTextGroups(0, text600.c_str(), &chain), 0);
  ASSERT_EQ(Count(chain), 3);
  EXPECT_EQ(chain->restype, 3);
  EXPECT_EQ(chain->next->restype, 3);
  EXPECT_EQ(chain->next->next->restype, 1);
  EXPECT_EQ(Text(chain->next->next).size(), 100u);
  kvt_FreeListW(chain);

  const std::u16string text250(250, u'b');
  ASSERT_EQ(kvt_NewLongTextGroups(0, text250.c_str(), &chain), 0);
  ASSERT_EQ(Count(chain), 1);
  EXPECT_EQ(chain->restype, 1);
  kvt_FreeListW(chain);
}

TEST_F(ChainsTest, GroupBuildersKeepNoFailureBetweenCalls)
{
  kvt_resbufW* node = nullptr;
  EXPECT_EQ(kvt_NewBinaryGroup(310, nullptr, 5, &node), 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->restype, 310);
  EXPECT_EQ(node->value.binary.count, 1);
  EXPECT_EQ(node->value.binary.bytes[0], 0);
  kvt_FreeListW(node);

  // A failing builder (a chunk longer than 32767 bytes, a null out-parameter) fails alone.
  static unsigned char big[40000];
  EXPECT_EQ(kvt_NewBinaryGroup(310, big, 40000, &node), -1);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(kvt_NewRealGroup(40, 1.5, nullptr), -1);
  EXPECT_EQ(kvt_NewStringGroup(1, nullptr, &node), 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(Text(node), u"");
  kvt_FreeListW(node);

  // Without a value there is no node, and no earlier chain is left at the out-parameter.
  kvt_resbufW stale{};
  node = &stale;
  EXPECT_EQ(kvt_NewPointGroup(10, nullptr, &node), -1);
  EXPECT_EQ(node, nullptr);
  node = &stale;
  EXPECT_EQ(kvt_NewEntityNameGroup(-1, nullptr, &node), -1);
  EXPECT_EQ(node, nullptr);
  const double point[3] = {1, 2, 3};
  ASSERT_EQ(kvt_NewPointGroup(10, point, &node), 0);
  EXPECT_EQ(node->restype, 10);
  EXPECT_EQ(node->value.point[2], 3);
  kvt_FreeListW(node);
  const std::uint32_t name[2] = {7, 9};
  ASSERT_EQ(kvt_NewEntityNameGroup(-1, name, &node), 0);
  EXPECT_EQ(node->restype, -1);
  EXPECT_EQ(node->value.name[1], 9u);
  kvt_FreeListW(node);
}

TEST_F(ChainsTest, EngineChainsConvertGroupByGroup)
{
  // Extended data: left out without the flag, marked once with both flags.
  OdResBufPtr engine = OdResBuf::newRb(1, OdString(u"text"));
  engine->setNext(OdResBuf::newRb(1001, OdString(u"APP")).get());
  engine->next()->setNext(OdResBuf::newRb(1070, OdInt16(7)).get());
  kvt_resbufW* out = nullptr;
  ASSERT_EQ(api.EngineChainToAddOn(engine, &out, false, false), KVT_RESULT_OK);
  EXPECT_EQ(Count(out), 1);
  kvt_FreeListW(out);
  ASSERT_EQ(api.EngineChainToAddOn(engine, &out, true, true), KVT_RESULT_OK);
  ASSERT_EQ(Count(out), 4);
  EXPECT_EQ(out->next->restype, -3);
  EXPECT_EQ(out->next->next->restype, 1001);
  kvt_FreeListW(out);

  // A handle comes as its hexadecimal text.
  OdResBufPtr handle = OdResBuf::newRb(5);
  handle->setHandleText(OdString(u"2F"));
  ASSERT_EQ(api.EngineChainToAddOn(handle, &out, false, false), KVT_RESULT_OK);
  EXPECT_EQ(Text(out), u"2F");
  kvt_FreeListW(out);

  // Binary chunks keep their code; a value that does not fit its code fails the conversion.
  const unsigned char bytes[2] = {1, 2};
  kvt_resbufW* chunk = kvt_BuildList(312, 2, bytes, 0);
  OdResBufPtr converted;
  ASSERT_EQ(api.AddOnChainToEngine(chunk, converted), KVT_RESULT_OK);
  ASSERT_FALSE(converted.isNull());
  EXPECT_EQ(converted->restype(), 312);
  EXPECT_EQ(converted->getBytes(), QByteArray("\x01\x02", 2));
  kvt_FreeListW(chunk);
  // Code 160 holds a 64-bit value, which a 16-bit node cannot give.
  kvt_resbufW* wrong = kvt_BuildList(1, u"text", 160, 5, 0);
  ASSERT_EQ(Count(wrong), 2);
  EXPECT_EQ(api.AddOnChainToEngine(wrong, converted), KVT_RESULT_ERROR);
  EXPECT_TRUE(converted.isNull());
  kvt_FreeListW(wrong);
}

TEST_F(ChainsTest, ASelectionSetTheAddOnHoldsReachesTheEngineAsItsMembers)
{
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject(OdDb::kForWrite));
  const OdDbObjectId first = space->appendOdDbEntity(OdDbLine::createObject().get());
  const OdDbObjectId second = space->appendOdDbEntity(OdDbLine::createObject().get());
  auto* held = new CFxSelectionSet();
  held->SetIdArray({second, first});
  ASSERT_EQ(api.SelectionSets().Add(held), KVT_RESULT_OK);
  std::uint32_t name[2] = {0, 0};
  CFxAPI::GetSSName(held, name);

  // A command's answer to its selection, as an add-on passes it.
  kvt_resbufW* chain = kvt_BuildList(KVT_RT_STRING, u"_ERASE", KVT_RT_PICKSET, name, KVT_RT_STRING, u"", 0);
  ASSERT_EQ(Count(chain), 3);
  OdResBufPtr converted;
  ASSERT_EQ(api.AddOnChainToEngine(chain, converted), KVT_RESULT_OK);
  ASSERT_FALSE(converted.isNull());
  ASSERT_EQ(converted->chainLength(), 3);
  const OdResBuf* picks = converted->next();
  EXPECT_EQ(picks->restype(), 5007);
  const auto* set = dynamic_cast<const OdDbSelectionSet*>(picks->getRxObject().get());
  ASSERT_NE(set, nullptr);
  const OdArray<OdDbObjectId> members = set->objectIdArray();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0], second);
  EXPECT_EQ(members[1], first);
  EXPECT_EQ(picks->next()->getString(), OdString(u""));

  // Once the add-on has freed the set, its name leads nowhere: nothing converts.
  ASSERT_EQ(kvt_FreeSelectionSet(name), KVT_RESULT_OK);
  EXPECT_EQ(api.AddOnChainToEngine(chain, converted), KVT_RESULT_ERROR);
  EXPECT_TRUE(converted.isNull());
  kvt_FreeListW(chain);
}

TEST_F(ChainsTest, TheTypeNameGivesWayToANameAndOneGroupLeavesTheChain)
{
  const std::uint32_t name[2] = {0, 42};
  kvt_resbufW* chain = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 8, u"0", 0);
  ASSERT_EQ(kvt_SetEntityNameInList(chain, name), KVT_RESULT_OK);
  EXPECT_EQ(chain->restype, -1);
  EXPECT_EQ(chain->value.name[1], 42u);
  EXPECT_EQ(kvt_SetEntityNameInList(chain, name), KVT_RESULT_ERROR) << "no group 0 is left";

  // The first node of the code goes, whether it leads the chain or not; a code no node has,
  // or an empty chain, changes nothing.
  ASSERT_EQ(kvt_RemoveFromList(&chain, 8), KVT_RESULT_OK);
  ASSERT_EQ(Count(chain), 1);
  EXPECT_EQ(kvt_RemoveFromList(&chain, 62), KVT_RESULT_OK);
  EXPECT_EQ(Count(chain), 1);
  ASSERT_EQ(kvt_RemoveFromList(&chain, -1), KVT_RESULT_OK);
  EXPECT_EQ(chain, nullptr);
  EXPECT_EQ(kvt_RemoveFromList(&chain, -1), KVT_RESULT_OK);
}
