#pragma once
// A drawing with a command context whose prompts are answered from a list of texts, for
// running the drawing-commands module's commands one at a time.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "AnsweringCommandContext.h"
#include "CFxTokenSelection.h"
#include "DrawingCommands.h"
#include "EngineTestServices.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdEdCommandContext.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"

class CommandHarness : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odInitialize(&m_services);
    db = OdDbDatabase::createObject();
    db->initialize(OdDb::kMetric);
    context = AnsweringCommandContext::create(db.get(), &answers, &output);
    CFxTokenSelection::Install();
    for (const OdEdCommandPtr& c : DrawingCommands::create())
      commands.push_back(c);
  }
  void TearDown() override
  {
    commands.clear();
    CFxTokenUserIO::setSelector({});
    context.release();
    db.release();
    odUninitialize();
  }

  // Runs the command of that local name with the answers; the answers must all be used.
  void run(const QString& name, const QStringList& given)
  {
    answers = given;
    output.clear();
    command(name)->execute(context.get());
    EXPECT_TRUE(answers.isEmpty()) << qPrintable(name) << " left " << qPrintable(answers.join('|'));
  }
  OdEdCommandPtr command(const QString& name)
  {
    for (const OdEdCommandPtr& c : commands)
      if (c->localName().qstr() == name)
        return c;
    ADD_FAILURE() << "no command " << qPrintable(name);
    throw OdError(eKeyNotFound);
  }
  // The entities of model space that are not erased, in order.
  std::vector<OdDbEntityPtr> entities()
  {
    std::vector<OdDbEntityPtr> list;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step())
      list.push_back(it->entity());
    return list;
  }
  // Runs the command expecting it to fail; the description of its error (what the command
  // line shows), empty when it did not fail with an OdError.
  QString failure(const QString& name, const QStringList& given)
  {
    answers = given;
    output.clear();
    try {
      command(name)->execute(context.get());
    } catch (const OdError& e) {
      return e.description().qstr();
    }
    ADD_FAILURE() << qPrintable(name) << " did not fail";
    return QString();
  }
  bool printed(const QString& text) const
  {
    for (const QString& line : output)
      if (line.contains(text))
        return true;
    return false;
  }

  OdStaticRxObject<EngineTestServices> m_services;
  OdDbDatabasePtr db;
  OdSmartPtr<AnsweringCommandContext> context;
  std::vector<OdEdCommandPtr> commands;
  QStringList answers;
  QStringList output;
};
