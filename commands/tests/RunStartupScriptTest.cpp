/*
 * Checks that the start-up script is sent once, as a command chain of two string items: the
 * service object records each chain as text instead of running it.
 */
#include <gtest/gtest.h>

#include "CommandTestSupport.h"
#include "RunStartupScript.h"

namespace {

class SendingServices : public TestServices
{
public:
  QStringList sent;
  CFxExpressionParserData options;
  OdResBufPtr SendCommand(const CFxExpressionParserData* o, const OdResBufPtr& chain) override
  {
    if (o)
      options = *o;
    QStringList items;
    for (const OdResBuf* rb = chain.get(); rb; rb = rb->next())
      items << QStringLiteral("%1:%2").arg(rb->restype()).arg(rb->getString().qstr());
    sent << items.join(QLatin1Char('|'));
    return OdResBuf::newRb(5000);
  }
};

// The script runs once, in the first document with a drawing; a path with blanks stays one token.
TEST(RunStartupScriptTest, RunsOnceAsItsOwnToken)
{
  SendingServices services;
  PipelineDocument document;
  CFxString script("/tmp/my scripts/draw.scr");
  SetStartupScriptSource([&] {
    const CFxString taken = script;
    script = CFxString();
    return taken;
  });
  // A call without a drawing must leave the script untaken: taking empties it, and the later calls
  // would then have nothing to send.
  document.hasDatabase = false;
  RunStartupScript(&document);
  EXPECT_TRUE(services.sent.isEmpty());
  document.hasDatabase = true;
  RunStartupScript(&document);
  RunStartupScript(&document);
  ASSERT_EQ(services.sent.size(), 1);
  EXPECT_EQ(services.sent[0], QStringLiteral("5005:_LOADSCRIPT|5005:/tmp/my scripts/draw.scr"));
  EXPECT_TRUE(services.options.m_bSuppressSystemOutput);
  EXPECT_TRUE(services.options.m_bSuppressCommandOutput);
  EXPECT_FALSE(services.options.m_bSuppressCommandNames);
  // The source holds references to this test's locals, so it is cleared before they go.
  SetStartupScriptSource({});
}

} // namespace
