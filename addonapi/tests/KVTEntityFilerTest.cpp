// The entity-data filer: its run-time class and the errors of registering it, an object filed
// out into a chain and a chain filed into an object, the default values asked for, and the
// binary chunks an add-on's entity data never carries.
#include "AddOnInterfaceFixture.h"
#include "CFxBagFilerImpl.h"
#include "KVTChains.h"
#include "KVTMemory.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

#include <kvt.h>

#include <map>
#include <vector>

namespace {

// Turns a throw into a value a test can compare: the code of an OdError, or eOk when the call
// returns. Anything else thrown passes through and fails the test. The parameter is a plain
// function pointer, so a lambda handed in must not capture.
OdResult ErrorOf(void (*call)())
{
  try {
    call();
  } catch (const OdError& error) {
    return error.code();
  }
  return eOk;
}

class EntityFilerTest : public AddOnInterfaceTest
{
protected:
  // Gives back only the id, so the pointers that held the line and model space open for writing
  // are released on return and a test can open the line afresh.
  OdDbObjectId appendLine(const OdGePoint3d& start, const OdGePoint3d& end)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(document.database.get());
    line->setStartPoint(start);
    line->setEndPoint(end);
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject(OdDb::kForWrite));
    return ms->appendOdDbEntity(line.get());
  }
  CFxBagFilerImplPtr writer(bool withDefaultValues)
  {
    CFxBagFilerImplPtr filer = CFxBagFilerImpl::createObject();
    // A null chain makes the filer build one of its own as an object files out into it. The cast
    // gives the null a chain pointer's type.
    filer->Attach(document.database.get(), OdDb::vAC24, static_cast<kvt_resbufW*>(nullptr));
    // Must follow Attach, which sets the flag back to false.
    filer->SetIncludesDefaultValues(withDefaultValues);
    return filer;
  }
};

// A line whose fields begin with binary chunks, as a class with data of its own may file them.
class LineWithChunks : public OdDbLine
{
public:
  // Puts two chunks ahead of the line's own fields and one behind them, at both ends of the range
  // 310 to 319, so a filter that looks only at the start, or misses a bound, is caught.
  void dxfOutFields(OdDbDxfFiler* filer) const override
  {
    const OdUInt8 bytes[] = {1, 2, 3};
    filer->wrBinaryChunk(310, bytes, sizeof bytes);
    filer->wrBinaryChunk(319, bytes, sizeof bytes);
    OdDbLine::dxfOutFields(filer);
    filer->wrBinaryChunk(311, bytes, sizeof bytes);
  }
};

} // namespace

TEST_F(EntityFilerTest, TheClassIsRegisteredOnceAndMadeOnlyWhileRegistered)
{
  CFxBagFilerImplPtr filer = CFxBagFilerImpl::createObject();
  ASSERT_FALSE(filer.isNull());
  EXPECT_EQ(filer->isA(), CFxBagFilerImpl::desc());
  EXPECT_TRUE(filer->isKindOf(CFxBagFiler::desc()));
  EXPECT_TRUE(filer->isKindOf(OdDbDxfFiler::desc()));
  EXPECT_EQ(filer->filerType(), OdDbDxfFiler::kBagFiler);
  EXPECT_EQ(filer->dwgVersion(), OdDb::vAC24) << "a new filer files as of the current version";
  EXPECT_FALSE(filer->includesDefaultValues());
  EXPECT_EQ(filer->GetChain(), nullptr);

  EXPECT_EQ(ErrorOf(&CFxBagFilerImpl::rxInit), eExtendedError) << "registered twice";
  // From here until rxInit succeeds again the class has no descriptor and createObject throws.
  EXPECT_EQ(ErrorOf(&CFxBagFilerImpl::rxUninit), eOk);
  EXPECT_EQ(CFxBagFilerImpl::desc(), nullptr);
  EXPECT_EQ(ErrorOf([] { CFxBagFilerImpl::createObject(); }), eNotInitializedYet);
  EXPECT_EQ(ErrorOf(&CFxBagFilerImpl::rxUninit), eNotInitializedYet) << "removed twice";
  // Registers the class again, as tests that run later in the same process create filers too.
  EXPECT_EQ(ErrorOf(&CFxBagFilerImpl::rxInit), eOk);
  EXPECT_FALSE(CFxBagFilerImpl::createObject().isNull());
}

TEST_F(EntityFilerTest, AnObjectFilesOutIntoTheChainAndAChainFilesIntoAnObject)
{
  const OdDbObjectId id = appendLine(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 5, 6));
  CFxBagFilerImplPtr out = writer(false);
  id.openObject()->dxfOut(out.get());
  Chain filed(out->GetChain());
  ASSERT_TRUE(filed);
  EXPECT_EQ(out->GetChain(), filed.get()) << "asked again, the same chain, nothing added twice";
  EXPECT_EQ(KVTChain::Length(filed.get()), static_cast<int>(ChainCodes(filed.get()).size()));
  EXPECT_EQ(KVTChain::Text(filed.get()), QStringLiteral("LINE"));
  const kvt_resbufW* start = FindCode(filed.get(), 10);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->value.point[0], 1.0);
  EXPECT_EQ(start->value.point[2], 3.0) << "a point is one node";
  // The y of the start lies in the node with code 10, beside x and z, so no node carries 20 as it
  // would in a DXF file.
  EXPECT_EQ(FindCode(filed.get(), 20), nullptr);
  ASSERT_NE(FindCode(filed.get(), 11), nullptr);
  EXPECT_EQ(FindCode(filed.get(), 11)->value.point[1], 5.0);

  // The fields behind the line's subclass marker, with a new start, filed into another line.
  kvt_resbufW* fields = filed.get();
  // Code 100 marks every subclass, so the text is compared too; stopping at the first marker would
  // leave the fields of the base class in front.
  while (fields && !(fields->restype == 100 && KVTChain::Text(fields) == QStringLiteral("AcDbLine")))
    fields = fields->next;
  ASSERT_NE(fields, nullptr);
  // This writes into the filed chain itself, as fields points into its middle. Only x changes: the
  // start 1,2,3 becomes 7,2,3, which tells the values read from those a new line has.
  const_cast<kvt_resbufW*>(FindCode(fields, 10))->value.point[0] = 7.0;
  // Taken after the edit and before the reading, to be compared once dxfInFields is done.
  const std::vector<int> given = ChainCodes(fields);
  CFxBagFilerImplPtr in = CFxBagFilerImpl::createObject();
  ASSERT_TRUE(in->Attach(document.database.get(), OdDb::vAC24, fields));
  EXPECT_EQ(in->GetChain(), fields) << "the chain read stays the caller's";
  OdDbLinePtr other = OdDbLine::createObject();
  ASSERT_EQ(other->dxfInFields(in.get()), eOk);
  EXPECT_EQ(other->startPoint(), OdGePoint3d(7, 2, 3));
  EXPECT_EQ(other->endPoint(), OdGePoint3d(4, 5, 6));
  EXPECT_EQ(ChainCodes(fields), given) << "reading changes no node";

  // A chain that loops is not read.
  kvt_resbufW* loop = KVTChain::NewW(10);
  loop->next = loop;
  EXPECT_FALSE(in->Attach(document.database.get(), OdDb::vAC24, loop));
  // A refused chain also ends the earlier attachment: the filer no longer holds fields.
  EXPECT_EQ(in->GetChain(), nullptr);
  // Opens the loop first, so that Free is given a chain with an end.
  loop->next = nullptr;
  KVTChain::Free(loop);
}

TEST_F(EntityFilerTest, DefaultValuesAreFiledOutOnlyWhenAsked)
{
  const OdDbObjectId id = appendLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  // Properties by layer and defaults: what a filer that includes default values gets.
  const std::map<int, int> defaults = {{62, 256}, {370, -1}, {60, 0}};
  // The same untouched line is filed out twice by a new filer: without the flag none of the codes
  // may appear, with it each must appear with its default.
  for (const bool asked : {false, true}) {
    CFxBagFilerImplPtr filer = writer(asked);
    EXPECT_EQ(filer->includesDefaultValues(), asked);
    id.openObject()->dxfOut(filer.get());
    Chain filed(filer->GetChain());
    for (const auto& [code, value] : defaults) {
      const kvt_resbufW* node = FindCode(filed.get(), code);
      EXPECT_EQ(node != nullptr, asked) << code;
      if (node)
        EXPECT_EQ(node->value.int16, value) << code;
    }
    // Scale and linetype stand outside the map because their nodes hold a real and a text, not an
    // int16.
    const kvt_resbufW* scale = FindCode(filed.get(), 48);
    EXPECT_EQ(scale != nullptr, asked);
    if (scale)
      EXPECT_EQ(scale->value.real, 1.0);
    const kvt_resbufW* linetype = FindCode(filed.get(), 6);
    EXPECT_EQ(linetype != nullptr, asked);
    if (linetype)
      EXPECT_EQ(KVTChain::Text(linetype), QStringLiteral("BYLAYER"));
  }
  // Attaching starts without them again.
  CFxBagFilerImplPtr filer = writer(true);
  // The writer had the flag set to true, so the false read next can only come from this second
  // Attach.
  filer->Attach(document.database.get(), OdDb::vAC24, static_cast<kvt_resbufW*>(nullptr));
  EXPECT_FALSE(filer->includesDefaultValues());
}

TEST_F(EntityFilerTest, EntityDataNeverCarriesBinaryChunks)
{
  // The wrapper supplies the reference counting that OdDbLine leaves open, and kOdRxObjAttach
  // takes over the reference the new object starts with instead of adding one.
  OdSmartPtr<LineWithChunks> line(new OdRxObjectImpl<LineWithChunks>(), kOdRxObjAttach);
  line->setDatabaseDefaults(document.database.get());
  line->setStartPoint(OdGePoint3d(1, 2, 3));
  OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject(OdDb::kForWrite))
      ->appendOdDbEntity(line.get());
  // The filer itself keeps them.
  CFxBagFilerImplPtr filer = writer(false);
  line->dxfOut(filer.get());
  Chain filed(filer->GetChain());
  const kvt_resbufW* chunk = FindCode(filed.get(), 310);
  ASSERT_NE(chunk, nullptr);
  ASSERT_EQ(chunk->value.binary.count, 3) << "a chunk is its bytes";
  EXPECT_EQ(chunk->value.binary.bytes[2], 3);

  // The same line read through the interface, to be set against the filer's chain above.
  Chain data(api.ObjectDataW(line.get()));
  ASSERT_TRUE(data);
  for (const int code : ChainCodes(data.get()))
    EXPECT_FALSE(code >= 310 && code <= 319) << code;
  ASSERT_NE(FindCode(data.get(), 10), nullptr);
  EXPECT_EQ(FindCode(data.get(), 10)->value.point[1], 2.0);
  // Exactly the three chunks are missing: had the filer made 20 nodes, the entity data would have
  // 17, so no other field is lost with them.
  EXPECT_EQ(KVTChain::Length(data.get()), static_cast<int>(ChainCodes(filed.get()).size()) - 3);
}

TEST_F(EntityFilerTest, DataWithDefaultValuesIsHandedOutAsTheCacheKeepsIt)
{
  const OdDbObjectId id = appendLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
  OdDbObjectPtr line = id.openObject();
  // Held as a bare pointer, since the nodes stay with the cache and are not the caller's to free.
  kvt_resbufW* first = api.ObjectDataWithDefaultsW(line.get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(FindCode(first, 62), nullptr);
  // The one pin is the cache's, and it is what makes kvt_FreeListW pass over the node.
  EXPECT_EQ(KVTMemory::PinCount(first), 1u);
  // An add-on links it behind a node of its own and frees the whole: only its node goes.
  kvt_resbufW* own = KVTChain::NewW(-1);
  own->next = first;
  // Noted before the freeing, so that the comparison at the end shows the kept chain still whole.
  const std::vector<int> codes = ChainCodes(first);
  EXPECT_EQ(kvt_FreeListW(own), KVT_RESULT_OK);
  EXPECT_EQ(api.ObjectDataWithDefaultsW(line.get()), first) << "kept, not filed out again";
  EXPECT_EQ(ChainCodes(first), codes);
  // The plain data is kept apart, without the defaults.
  Chain plain(api.ObjectDataW(line.get()));
  ASSERT_TRUE(plain);
  // The line's colour is by layer, a default, so code 62 here would mean that the chain kept with
  // defaults had been handed out.
  EXPECT_EQ(FindCode(plain.get(), 62), nullptr);
}
