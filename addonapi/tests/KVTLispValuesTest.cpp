// What an add-on function hands back to the document's LISP engine: single values, lists made
// of the value nodes of a chain, whole chains, and the refusals that hand over nothing.
#include "AddOnInterfaceFixture.h"
#include "CFxLISPEngine.h"
#include "RecordingLispKernel.h"

#include <vector>

namespace {

// An engine that keeps the types of every value handed to it.
class KeepingEngine : public CFxLISPEngine
{
public:
  std::vector<std::vector<int>> values;
  void SetKernel(CFxLISPKernel*) override {}
  void Evaluate(const CFxString&, OdResBufPtr&, bool) override {}
  void OnStartupFilesLoading() override {}
  void OnDocumentDestroyed() override {}
  bool LoadFile(const CFxString&) override { return false; }
  int SetAddOnReturnValue(kvt_resbufW* value) override
  {
    std::vector<int> types;
    for (const kvt_resbufW* node = value; node; node = node->next)
      types.push_back(node->restype);
    values.push_back(types);
    KVTChain::Free(value);
    return KVT_RESULT_OK;
  }
};

class LispValuesTest : public ::testing::Test, protected AddOnDrawingOf<LispDocument>
{
protected:
  LispValuesTest()
  {
    kernel.engine = &engine;
    document.kernel = &kernel;
  }
  KeepingEngine engine;
  RecordingKernel kernel;
};

} // namespace

TEST_F(LispValuesTest, ListsKeepOnlyValueNodesBetweenTheirBrackets)
{
  const double point[3] = {1.0, 2.0, 3.0};
  Chain chain(kvt_BuildList(10, point, KVT_RT_STRING, u"text", KVT_RT_SHORT, 4, 0));
  EXPECT_EQ(kvt_ReturnListW(chain.get()), KVT_RESULT_OK);
  EXPECT_EQ(kvt_ReturnListW(nullptr), KVT_RESULT_OK);
  EXPECT_EQ(kvt_ReturnChainW(chain.get()), KVT_RESULT_OK);
  EXPECT_EQ(kvt_ReturnShort(7), KVT_RESULT_OK);
  const std::vector<std::vector<int>> expected = {
    {KVT_RT_LIST_BEGIN, KVT_RT_STRING, KVT_RT_SHORT, KVT_RT_LIST_END}, // the group 10 node is no value
    {5019},                                                          // nothing: the empty list
    {10, KVT_RT_STRING, KVT_RT_SHORT},                               // a chain goes whole
    {KVT_RT_SHORT},
  };
  EXPECT_EQ(engine.values, expected);
  // The add-on's chain stays its own.
  EXPECT_EQ(chain->restype, 10);
}

TEST_F(LispValuesTest, NothingIsHandedOverForANullNameOrChain)
{
  EXPECT_EQ(kvt_ReturnEntityName(nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_ReturnChainW(nullptr), KVT_RESULT_ERROR);
  EXPECT_TRUE(engine.values.empty());
  document.kernel = nullptr; // no engine: every value is refused
  EXPECT_EQ(kvt_ReturnReal(1.5), KVT_RESULT_ERROR);
  EXPECT_TRUE(engine.values.empty());
}
