// Event dispatch of the application object: the active document stays alive while an event is
// handled, also when the handler closes it.
#include "CFxApplication.h"
#include "ServicesTestDoubles.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// A document that counts its references; the document manager holds the first.
class CountedDocument : public TestDocument
{
public:
  int references = 1;
  bool freed = false;
  void addRef() override { ++references; }
  void release() override
  {
    if (--references == 0)
      freed = true;
  }
};

class ApplicationDispatch : public ::testing::Test
{
protected:
  void SetUp() override
  {
    services.documents.active = &document;
    SetFxSystemServices(&services);
  }
  void TearDown() override { SetFxSystemServices(nullptr); }
  // What a handler does when it closes the active document.
  void closeDocument()
  {
    services.documents.active = nullptr;
    document.release();
  }

  TestServices services;
  CountedDocument document;
};

TEST_F(ApplicationDispatch, ADocumentClosedWhileAnEventIsHandledIsFreedWhenTheDispatchEnds)
{
  {
    const CFxApplication::ActiveDocumentHold dispatch;
    EXPECT_EQ(document.references, 2);
    closeDocument();
    EXPECT_FALSE(document.freed);
  }
  EXPECT_TRUE(document.freed);
}

TEST_F(ApplicationDispatch, AnExceptionLeavingTheHandlerStillLetsTheDocumentGo)
{
  try {
    const CFxApplication::ActiveDocumentHold dispatch;
    closeDocument();
    throw std::runtime_error("handler failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(document.freed);
}

// Events of objects that live on another thread never touch the GUI thread's documents.
TEST_F(ApplicationDispatch, DispatchOnAnotherThreadHoldsNothing)
{
  int seen = 0;
  std::thread([&] {
    const CFxApplication::ActiveDocumentHold dispatch;
    seen = document.references;
  }).join();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(document.references, 1);
}

} // namespace
