// A frozen layer becomes the drawing's current layer only for the command that brings isolated
// layers back: the drawing asks the active document's command context which command runs.
#include <gtest/gtest.h>

#include "CFxActiveDatabaseProvider.h"
#include "CFxCommandStringEntry.h"
#include "CommandsTestDoubles.h"
#include "DrawingTestDocument.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"

namespace {

// Makes the given document's drawing the active one for this object's life. The destructor clears
// the provider and restores no earlier one, so two of these must not overlap.
class ActiveDrawingOf : public CFxActiveDatabaseProvider
{
public:
  explicit ActiveDrawingOf(CFxDocument* document) : m_document(document) { SetFxActiveDatabaseProvider(this); }
  ~ActiveDrawingOf() override { SetFxActiveDatabaseProvider(nullptr); }
  OdDbDatabase* GetActiveDatabase() override { return m_document->GetFxDatabase(); }

private:
  CFxDocument* m_document;
};

// Members are destroyed in reverse order: the active-drawing provider goes before the document it
// points at, and the engine, built first, outlives the document's drawing.
class CurrentLayerOfACommand : public ::testing::Test
{
protected:
  CommandEngine engine;
  TestServices services;
  DrawingTestDocument document;
  ActiveDrawingOf active{&document};
  OdDbObjectId thawed, frozen;

  void SetUp() override
  {
    services.documents.active = &document;
    thawed = addLayer("THAWED", false);
    frozen = addLayer("FROZEN", true);
    // A known thawed layer is current first, so a refused change shows as CLAYER still naming this
    // layer.
    document.database->setCLAYER(thawed);
    // Both commands try to make the frozen layer current.
    engine.Add(u"_UNISOLATELAYER", u"UNISOLATELAYER", 0, [this](OdEdCommandContext*) { document.database->setCLAYER(frozen); });
    engine.Add(u"_OTHER", u"OTHER", 0, [this](OdEdCommandContext*) { document.database->setCLAYER(frozen); });
  }

  OdDbObjectId addLayer(const char* name, bool isFrozen)
  {
    OdDbLayerTablePtr table = OdDbLayerTable::cast(document.database->getLayerTableId().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    layer->setIsFrozen(isFrozen);
    return table->add(layer.get());
  }
  bool isFrozen(const OdDbObjectId& id) { return OdDbLayerTableRecord::cast(id.openObject())->isFrozen(); }
  // Goes through the command parser instead of setting CLAYER directly, so that the change happens
  // while the document's command context has a command running.
  void Run(const char16_t* text)
  {
    CFxCommandStringEntry::StartCommandParser(true, &document, nullptr, textChain(text));
  }
};

} // namespace

TEST_F(CurrentLayerOfACommand, AnotherCommandIsToldNoAndTheLayerStaysFrozen)
{
  Run(u"OTHER\n");
  EXPECT_EQ(document.database->getCLAYER(), thawed);
  EXPECT_TRUE(isFrozen(frozen));
  // The refusal must also be reported as text; on failure the test shows everything printed and
  // written.
  EXPECT_TRUE(services.all().contains(QStringLiteral("Cannot set CLAYER to that value."))) << services.all().toStdString();
}

TEST_F(CurrentLayerOfACommand, TheUnisolateCommandThawsTheLayerAndMakesItCurrent)
{
  Run(u"UNISOLATELAYER\n");
  EXPECT_EQ(document.database->getCLAYER(), frozen);
  // The layer was added frozen and nothing here thaws it directly, so a thawed state comes from
  // the command's change of CLAYER.
  EXPECT_FALSE(isFrozen(frozen));
  EXPECT_FALSE(services.all().contains(QStringLiteral("Cannot set CLAYER"))) << services.all().toStdString();
}
