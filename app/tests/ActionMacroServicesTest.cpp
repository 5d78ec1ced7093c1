// Action macros in the started service object: a recording of typed commands and of a property
// change made as the properties palette makes it, kept as a macro file, and played back in a
// fresh drawing, where it makes the same entities.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "CFxActionMacro.h"
#include "CFxActionMacroImpl.h"
#include "CFxActionMacroManagerImpl.h"
#include "CFxActionRecordsImpl.h"
#include "CFxActionRecorderImpl.h"
#include "CFxActionRecorder.h"
#include "CFxCommandContext.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParser.h"
#include "CFxMessageBox.h"
#include "CFxPropertyApply.h"
#include "CFxPropertyBase.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServicesImpl.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbMline.h"
#include "OdDbStandardContents.h"
#include "OdEdCommandStack.h"
#include "OdRxClass.h"
#include "OdSysVarInfo.h"
#include "OpenStartupDocument.h"
#include "ServiceStartupEnvironment.h"
#include "TestSupport.h"

namespace {

int RecorderState()
{
  OdSysVarInfoPtr info = odSysVarInfo(OdString(u"ACTRECORDERSTATE"));
  return info ? info->getValue(nullptr)->getInt32() : -1;
}

std::vector<OdDbObjectId> ModelIds(CFxDocument* document)
{
  std::vector<OdDbObjectId> ids;
  OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast(document->GetFxDatabase()->getModelSpaceId().safeOpenObject().get());
  for (OdDbBlockTableRecordIteratorPtr it = block->newIterator(); !it->done(); it->step())
    ids.push_back(it->objectId());
  return ids;
}

// Each entity of model space as its class and the values of its writable properties.
QStringList Entities(CFxDocument* document)
{
  QStringList entities;
  for (const OdDbObjectId& id : ModelIds(document)) {
    OdDbObjectPtr object = id.safeOpenObject();
    QString text = object->isA()->name().qstr();
    if (CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(object.get()))
      for (const CFxPropertyDescription* d : pe->Descriptions())
        if (!d->IsReadOnly(object.get()))
          text += QStringLiteral(" %1=%2").arg(d->GetName(), d->GetValue(object.get(), CFxVariant()).GetString());
    entities << text;
  }
  return entities;
}

const CFxPropertyDescription* ColorRow(CFxDocument* document)
{
  const std::vector<OdDbObjectId> ids = ModelIds(document);
  if (ids.empty())
    return nullptr;
  OdDbObjectPtr object = ids.front().safeOpenObject();
  CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(object.get());
  if (!pe)
    return nullptr;
  for (const CFxPropertyDescription* d : pe->Descriptions())
    if (d->GetType().GetValueType() == CFxVariant::kColor)
      return d;
  return nullptr;
}

CFxVariant Red()
{
  OdCmColor red;
  red.setColorIndex(1);
  return CFxVariant(red);
}

void AddLayer(CFxDocument* document, const char16_t* name)
{
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(name));
  OdDbLayerTable::cast(document->GetFxDatabase()->getLayerTableId().openObject(OdDb::kForWrite))->add(layer);
}

// A change made as a tool bar's property control makes it: inside its modeless operation.
void ToolbarChange(const std::vector<OdDbObjectId>& ids, const QString& operation,
                   const std::function<void(OdDbEntity*)>& change)
{
  const CFxPropertyValueOperation scope(operation);
  for (const OdDbObjectId& id : ids)
    change(OdDbEntity::cast(id.openObject(OdDb::kForWrite)).get());
}

// The Qt messages given while it lives (the log's lines at start-up).
class CaughtMessages
{
public:
  CaughtMessages() { m_previous = qInstallMessageHandler(&Catch); Lines().clear(); }
  ~CaughtMessages() { qInstallMessageHandler(m_previous); }
  static QStringList& Lines()
  {
    static QStringList lines;
    return lines;
  }

private:
  static void Catch(QtMsgType, const QMessageLogContext&, const QString& text) { Lines() << text; }
  QtMessageHandler m_previous = nullptr;
};

class ActionMacrosInServices : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_services.Initialize(nullptr, nullptr, nullptr);
    ASSERT_EQ(m_services.InitializationCount(), 1) << m_services.GetStartupError().toStdString();
    m_typed.m_bUserInput = true;
  }
  void TearDown() override
  {
    if (CFxDocumentManager* documents = m_services.GetDocumentManager())
      while (documents->GetDocumentCount())
        documents->CloseDocument(documents->GetDocument(documents->GetDocumentCount() - 1));
    m_services.Uninitialize();
  }
  CFxDocument* NewDrawing()
  {
    OpenStartupDocument(CFxString());
    return m_services.GetDocumentManager()->GetActiveDocument();
  }
  void Type(const QString& text) { m_services.SendCommandString(CFxString(text), &m_typed); }
  CFxActionMacroManagerImpl& Macros() { return *m_services.GetActionMacroManagerImpl(); }

  ServiceStartupEnvironment m_environment;
  CFxSystemServicesImpl m_services;
  CFxSystemServices::CFxExpressionParserData m_typed;
};

} // namespace

TEST_F(ActionMacrosInServices, ARecordedLineAndCirclePlayBackInAFreshDrawing)
{
  CFxDocument* first = NewDrawing();
  ASSERT_NE(first, nullptr);
  CFxActionRecorder* recorder = first->GetActionRecorder();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(RecorderState(), 0);

  Type(QStringLiteral("MACRORECORD\n"));
  EXPECT_TRUE(recorder->IsRecording());
  EXPECT_EQ(RecorderState(), 1);
  Type(QStringLiteral("LINE 0,0 5,5\n\n"));
  Type(QStringLiteral("CIRCLE 2,3 1.5\n"));
  Type(QStringLiteral("MACROSTOP\nBOXY\n"));
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(RecorderState(), 0);

  CFxActionMacro* macro = Macros().FindMacro(CFxString("boxy"));
  ASSERT_NE(macro, nullptr);
  ASSERT_EQ(macro->GetActionCount(), 2u);
  const QString file = Macros().GetMacroFilePath(CFxString("BOXY"));
  EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
  const QStringList recorded = Entities(first);
  ASSERT_EQ(recorded.size(), 2);

  CFxDocument* second = NewDrawing();
  ASSERT_NE(second, first);
  ASSERT_TRUE(ModelIds(second).empty());
  Type(QStringLiteral("BOXY\n"));
  EXPECT_EQ(Entities(second), recorded);
  EXPECT_EQ(RecorderState(), 0);
  // One U takes the whole playback back, and the next the step before it.
  Type(QStringLiteral("U\n"));
  EXPECT_TRUE(ModelIds(second).empty());
  Type(QStringLiteral("LINE 9,9 10,10\n\nBOXY\nU\n"));
  EXPECT_EQ(ModelIds(second).size(), 1u);
  Type(QStringLiteral("U\n"));
  EXPECT_TRUE(ModelIds(second).empty());
}

TEST_F(ActionMacrosInServices, APaletteColourChangeIsOnePropertyRecordPerObjectAndPlaysOnThePickfirstSet)
{
  CFxDocument* first = NewDrawing();
  Type(QStringLiteral("LINE 0,0 5,5\n\n"));
  Type(QStringLiteral("LINE 1,0 6,5\n\n"));
  const std::vector<OdDbObjectId> lines = ModelIds(first);
  ASSERT_EQ(lines.size(), 2u);
  const CFxPropertyDescription* color = ColorRow(first);
  ASSERT_NE(color, nullptr);

  Type(QStringLiteral("MACRORECORD\n"));
  CFxActionRecorder* recorder = first->GetActionRecorder();
  ASSERT_TRUE(recorder->IsRecording());
  EXPECT_EQ(ApplyPropertyValue(lines, color, Red(), CFxVariant()).changed, 2);
  EXPECT_TRUE(recorder->GetRecordChangesFlag());  // the palette gives it back as it was
  CFxActionRecordArray records;
  recorder->StopRecording(records);
  ASSERT_EQ(records.size(), 2u);
  for (const CFxActionRecordPtr& r : records)
    EXPECT_NE(dynamic_cast<const CFxPropertyChanged*>(r.get()), nullptr);
  ASSERT_TRUE(Macros().AddMacro(records, CFxString("RED"), true));

  // Another drawing: the same two lines, then the macro plays on its pickfirst set.
  CFxDocument* second = NewDrawing();
  Type(QStringLiteral("LINE 0,0 5,5\n\n"));
  Type(QStringLiteral("LINE 1,0 6,5\n\n"));
  ASSERT_NE(second->GetDocumentInput(), nullptr);
  second->GetDocumentInput()->SetPickfirst(ModelIds(second));
  Type(QStringLiteral("RED\n"));
  EXPECT_EQ(Entities(second), Entities(first));
}

TEST_F(ActionMacrosInServices, MacrosComeBackAfterARestartWithoutMoreFiles)
{
  NewDrawing();
  Type(QStringLiteral("MACRORECORD\nLINE 0,0 5,5\n\nMACROSTOP\nONE\n"));
  ASSERT_NE(Macros().FindMacro(CFxString("ONE")), nullptr);
  const QString folder = Macros().GetMacroFolder();
  const auto files = [&] { return QDir(folder).entryList({QStringLiteral("*.am")}, QDir::Files); };
  const QStringList before = files();
  ASSERT_TRUE(before.contains(QStringLiteral("ONE.am")));
  m_services.Uninitialize();
  m_services.Initialize(nullptr, nullptr, nullptr);
  ASSERT_NE(Macros().FindMacro(CFxString("one")), nullptr);
  EXPECT_TRUE(Macros().RenameMacro(CFxString("ONE"), CFxString("TWO")));
  m_services.Uninitialize();
  m_services.Initialize(nullptr, nullptr, nullptr);
  EXPECT_EQ(Macros().FindMacro(CFxString("ONE")), nullptr);
  EXPECT_NE(Macros().FindMacro(CFxString("TWO")), nullptr);
  QStringList after = before;
  after.replaceInStrings(QStringLiteral("ONE.am"), QStringLiteral("TWO.am"));
  after.sort();
  EXPECT_EQ(files(), after);
}


// Start-up lists the macro files by the names their root elements give: records are read when a
// macro is first played or shown, a file never read is left byte for byte as it was (a file
// named otherwise than its macro too), and a file cut short is
// refused at start-up, named in the log with the reason, and never replaced by an empty macro.
TEST_F(ActionMacrosInServices, MacroFilesAreReadWhenFirstPlayedOrShown)
{
  NewDrawing();
  Type(QStringLiteral("MACRORECORD\nLINE 0,0 5,5\n\nMACROSTOP\nONE\n"));
  const QString folder = Macros().GetMacroFolder();
  const auto bytesOf = [&](const QString& name) {
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const auto put = [&](const QString& name, const QByteArray& bytes) {
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  QByteArray one = bytesOf(QStringLiteral("ONE.am"));
  ASSERT_TRUE(one.contains("name=\"ONE\""));
  m_services.Uninitialize();
  // Spacing of its own (what start-up must keep), a copy under another file name, a cut one.
  one.replace("<macro ", "<macro  ");
  put(QStringLiteral("ONE.am"), one);
  QByteArray three = one;
  three.replace("name=\"ONE\"", "name=\"THREE\"");
  put(QStringLiteral("other.am"), three);
  QByteArray cut = one;
  cut.replace("name=\"ONE\"", "name=\"CUT\"");
  cut.chop(cut.size() / 3);
  put(QStringLiteral("CUT.am"), cut);

  m_services.Initialize(nullptr, nullptr, nullptr);
  auto* oneMacro = dynamic_cast<CFxActionMacroImpl*>(Macros().FindMacro(CFxString("one")));
  ASSERT_NE(oneMacro, nullptr);
  EXPECT_EQ(Macros().FindMacro(CFxString("CUT")), nullptr);
  ASSERT_NE(Macros().FindMacro(CFxString("THREE")), nullptr);
  EXPECT_FALSE(oneMacro->IsLoaded());
  const QString said = Macros().Problems().join(QLatin1Char('\n'));
  EXPECT_TRUE(said.contains(QStringLiteral("CUT.am")) && said.contains(QStringLiteral("cut short")))
      << said.toStdString();

  CFxDocument* drawing = NewDrawing();
  Type(QStringLiteral("CUT\n"));
  EXPECT_TRUE(ModelIds(drawing).empty());
  Type(QStringLiteral("ONE\n"));
  EXPECT_TRUE(oneMacro->IsLoaded());
  EXPECT_EQ(oneMacro->GetActionCount(), 1u);
  EXPECT_EQ(ModelIds(drawing).size(), 1u);

  m_services.Uninitialize();
  EXPECT_EQ(bytesOf(QStringLiteral("CUT.am")), cut);
  // A macro stays in its own file, whatever that file is called.
  EXPECT_EQ(bytesOf(QStringLiteral("other.am")), three);
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("THREE.am"))));
  // A run that plays nothing writes nothing.
  put(QStringLiteral("other.am"), three + "\n<!-- kept -->\n");
  m_services.Initialize(nullptr, nullptr, nullptr);
  m_services.Uninitialize();
  EXPECT_EQ(bytesOf(QStringLiteral("other.am")), three + "\n<!-- kept -->\n");
  m_services.Initialize(nullptr, nullptr, nullptr);
  for (const char* kept : {"CUT.am", "ONE.am", "other.am"})
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QString::fromLatin1(kept)))) << kept;
  EXPECT_NE(Macros().FindMacro(CFxString("THREE")), nullptr);
}

// Changes of selected objects by the tool bars' property controls are recorded as _CHPROP with
// the option, the value and an empty option; the macro plays them on another drawing's
// pickfirst set, from memory and, after a restart, from its file.
TEST_F(ActionMacrosInServices, AToolbarChangeOfSelectedObjectsPlaysAsChangeProperties)
{
  CFxDocument* first = NewDrawing();
  AddLayer(first, u"Walls");
  Type(QStringLiteral("LINE 0,0 5,5\n\n"));
  Type(QStringLiteral("LINE 1,0 6,5\n\n"));
  const std::vector<OdDbObjectId> lines = ModelIds(first);
  Type(QStringLiteral("MACRORECORD\n"));
  first->GetDocumentInput()->SetPickfirst(lines);
  ToolbarChange(lines, QStringLiteral("COLOR_VALUE"), [](OdDbEntity* e) { e->setColorIndex(1); });
  ToolbarChange(lines, QStringLiteral("LAYER_VALUE"), [](OdDbEntity* e) { e->setLayer(OdString(u"Walls")); });
  Type(QStringLiteral("MACROSTOP\nTOOLS\n"));
  CFxActionMacro* macro = Macros().FindMacro(CFxString("TOOLS"));
  ASSERT_NE(macro, nullptr);
  ASSERT_EQ(macro->GetActionCount(), 2u);
  const QStringList changed = Entities(first);

  const auto playOnFreshLines = [&] {
    CFxDocument* drawing = NewDrawing();
    AddLayer(drawing, u"Walls");
    Type(QStringLiteral("LINE 0,0 5,5\n\n"));
    Type(QStringLiteral("LINE 1,0 6,5\n\n"));
    drawing->GetDocumentInput()->SetPickfirst(ModelIds(drawing));
    Type(QStringLiteral("TOOLS\n"));
    // Each change was played with the selection it was recorded with: it is given back after.
    EXPECT_EQ(drawing->GetMainSelectionSet()->GetIdArray(), ModelIds(drawing));
    return Entities(drawing);
  };
  EXPECT_EQ(playOnFreshLines(), changed);
  m_services.Uninitialize();
  m_services.Initialize(nullptr, nullptr, nullptr);
  EXPECT_EQ(playOnFreshLines(), changed);
}

// The multiline-style control's change of a selected multiline is recorded with the style it
// left and plays as _OPTCHPROP on another drawing's multiline, after a restart too.
TEST_F(ActionMacrosInServices, AMultilineStyleChangeOfTheToolbarPlaysOnAnotherDrawing)
{
  // A drawing with the styles Single and Double and one multiline of Single.
  const auto drawing = [&] {
    CFxDocument* document = NewDrawing();
    CFxDatabase* db = document->GetFxDatabase();
    OdDbDictionaryPtr styles = OdDbDictionary::cast(
        OdDbStandardContents::namedDictionary(db, OdString(u"ACAD_MLINESTYLE"), true).openObject(OdDb::kForWrite));
    const OdDbObjectId single = styles->setAt(OdString(u"Single"), OdDbDictionary::createObject().get());
    styles->setAt(OdString(u"Double"), OdDbDictionary::createObject().get());
    styles.release();
    OdDbMlinePtr mline = OdDbMline::createObject();
    OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(mline);
    mline->setStyle(single);
    mline.release();
    return document;
  };
  const auto style = [](CFxDocument* document) {
    OdDbMlinePtr mline = OdDbMline::cast(ModelIds(document).front().openObject());
    OdDbDictionaryPtr styles =
        OdDbDictionary::cast(OdDbMline::styleDictionary(document->GetFxDatabase()).openObject());
    return mline.isNull() || styles.isNull() ? QString() : styles->nameAt(mline->style()).qstr();
  };
  CFxDocument* first = drawing();
  const std::vector<OdDbObjectId> mlines = ModelIds(first);
  ASSERT_EQ(style(first), QStringLiteral("Single"));
  Type(QStringLiteral("MACRORECORD\n"));
  first->GetDocumentInput()->SetPickfirst(mlines);
  const OdDbObjectId twin = OdDbMline::styleOf(first->GetFxDatabase(), OdString(u"Double"));
  ToolbarChange(mlines, QStringLiteral("RICHLINESTYLE_VALUE"),
                [twin](OdDbEntity* e) { OdDbMline::cast(e)->setStyle(twin); });
  Type(QStringLiteral("MACROSTOP\nSTYLES\n"));
  ASSERT_EQ(style(first), QStringLiteral("Double"));
  ASSERT_NE(Macros().FindMacro(CFxString("STYLES")), nullptr);

  const auto playOnAnother = [&] {
    CFxDocument* other = drawing();
    other->GetDocumentInput()->SetPickfirst(ModelIds(other));
    Type(QStringLiteral("STYLES\n"));
    return style(other);
  };
  EXPECT_EQ(playOnAnother(), QStringLiteral("Double"));
  m_services.Uninitialize();
  m_services.Initialize(nullptr, nullptr, nullptr);
  EXPECT_EQ(playOnAnother(), QStringLiteral("Double"));
}

// A keyword typed at a prompt is kept as its abbreviation ("close" as "_C"), which replays.
TEST_F(ActionMacrosInServices, AKeywordIsKeptAsItsAbbreviationAndReplays)
{
  CFxDocument* first = NewDrawing();
  Type(QStringLiteral("MACRORECORD\n"));
  Type(QStringLiteral("LINE 0,0 5,0 5,5 close\n"));
  Type(QStringLiteral("MACROSTOP\nTRI\n"));
  CFxActionMacro* macro = Macros().FindMacro(CFxString("TRI"));
  ASSERT_NE(macro, nullptr);
  ASSERT_EQ(macro->GetActionCount(), 1u);
  QStringList words;
  for (OdResBufPtr node = macro->GetAction(0)->GetInput(); !node.isNull(); node = node->nextPtr())
    if (node->restype() == OdResBuf::kRtString)
      words << node->getString().qstr();
  EXPECT_EQ(words, QStringList({QStringLiteral("_LINE"), QStringLiteral("_C")}));
  ASSERT_EQ(ModelIds(first).size(), 3u);
  CFxDocument* second = NewDrawing();
  Type(QStringLiteral("TRI\n"));
  EXPECT_EQ(Entities(second), Entities(first));
}

// A variable's name typed as a command (bare or with its prefixes) is recorded with the value
// typed for it and nothing else: the name the command line answers the variable command's first
// question with is given again by the record's name when it plays. Played in another drawing,
// each variable takes its value once, no recorded name standing in for a value.
TEST_F(ActionMacrosInServices, ATypedVariableRecordsItsValueAndPlaysItOnce)
{
  struct Case
  {
    const char* typed;
    const char* variable;
    const char* value;
  } cases[] = {{"FILLETRAD", "FILLETRAD", "7"}, {"'_.CLAYER", "CLAYER", "WALLS"}, {"PDMODE", "PDMODE", "3"}};
  const auto valueOf = [](CFxDocument* document, const char* variable) {
    OdResBufPtr value = document->GetFxDatabase()->getSysVar(OdString(QString::fromLatin1(variable)));
    if (value.isNull())
      return QString();
    if (value->restype() == OdResBuf::kRtString)
      return value->getString().qstr();
    if (value->restype() == OdResBuf::kRtDouble)
      return QString::number(value->getDouble());
    return QString::number(value->getInt32());
  };
  CFxDocument* first = NewDrawing();
  AddLayer(first, u"WALLS");
  Type(QStringLiteral("MACRORECORD\n"));
  for (const Case& c : cases)
    Type(QStringLiteral("%1\n%2\n").arg(QLatin1String(c.typed), QLatin1String(c.value)));
  Type(QStringLiteral("MACROSTOP\nVARY\n"));
  CFxActionMacro* macro = Macros().FindMacro(CFxString("VARY"));
  ASSERT_NE(macro, nullptr);
  ASSERT_EQ(macro->GetActionCount(), std::size(cases));
  for (unsigned i = 0; i < std::size(cases); ++i) {
    const auto* command = dynamic_cast<const CFxUserCommandImpl*>(macro->GetAction(i));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->NameText(), QLatin1String(cases[i].variable));
    ASSERT_EQ(command->GetActions().size(), 1u) << cases[i].typed;
    const auto* answer = dynamic_cast<const CFxUserInteractionImpl*>(command->GetActions()[0].get());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetRawInput().toQString(), QLatin1String(cases[i].value)) << cases[i].typed;
  }

  CFxDocument* second = NewDrawing();
  AddLayer(second, u"WALLS");
  for (const Case& c : cases)
    ASSERT_NE(valueOf(second, c.variable), QLatin1String(c.value)) << c.variable;
  Type(QStringLiteral("VARY\n"));
  for (const Case& c : cases)
    EXPECT_EQ(valueOf(second, c.variable), QLatin1String(c.value)) << c.variable;
}

// A step that fails asks whether to go on: Yes plays the rest, No ends the playback as a failure.
// Either way the playing mark is cleared and undo is no longer joined into the playback's step.
TEST_F(ActionMacrosInServices, AFailingStepAsksWhetherToGoOn)
{
  struct Case
  {
    QMessageBox::StandardButton answer;
    int status;
    size_t lines;
  } cases[] = {{QMessageBox::Yes, 5100, 1}, {QMessageBox::No, -5001, 0}};
  for (const Case& c : cases) {
    CFxDocument* drawing = NewDrawing();
    ASSERT_NE(drawing, nullptr);
    auto unknown = NewRecord<CFxUserCommandImpl>(CFxString("_NOSUCHCOMMAND"), CFxString("NOSUCHCOMMAND"), false);
    auto line = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
    for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 4, 0)}) {
      auto input = NewRecord<CFxUserInteractionImpl>(0);
      input->SetResult(OdResBuf::newRb(OdResBuf::kRtPoint3d, p));
      line->GetActions().append(CFxActionRecordPtr(input.get()));
    }
    auto enter = NewRecord<CFxUserInteractionImpl>(0);
    enter->SetReturnStatus(-5005);
    enter->SetResult(OdResBuf::newRb(OdResBuf::kRtString, OdString()));
    line->GetActions().append(CFxActionRecordPtr(enter.get()));
    CFxActionRecordArray records;
    records.append(CFxActionRecordPtr(unknown.get()));
    records.append(CFxActionRecordPtr(line.get()));
    const CFxString name(c.answer == QMessageBox::Yes ? "GOON" : "STOP");
    ASSERT_TRUE(Macros().AddMacro(records, name, false));
    auto* macro = dynamic_cast<CFxActionMacroImpl*>(Macros().FindMacro(name));
    ASSERT_NE(macro, nullptr);

    int questions = 0;
    CFxMessageBox::SetAnswerHook([&](CFxMessageBox& box) {
      ++questions;
      EXPECT_TRUE(box.text().contains(QStringLiteral("Would you like to continue"))) << box.text().toStdString();
      return box.button(c.answer);
    });
    const int status = macro->Run(drawing->GetCommandContext());
    CFxMessageBox::SetAnswerHook(nullptr);
    EXPECT_EQ(questions, 1) << name.toQString().toStdString();
    EXPECT_EQ(status, c.status) << name.toQString().toStdString();
    EXPECT_EQ(ModelIds(drawing).size(), c.lines) << name.toQString().toStdString();
    EXPECT_EQ(RecorderState(), 0);
    EXPECT_FALSE(drawing->GetActionRecorder()->IsPlaying());

    // Two lines typed after it are two undo steps of their own.
    Type(QStringLiteral("LINE 10,10 11,11\n\nLINE 12,12 13,13\n\nU\n"));
    EXPECT_EQ(ModelIds(drawing).size(), c.lines + 1) << name.toQString().toStdString();
  }
}

// A playback left by an exception (here thrown while the failing step's question is open)
// leaves no trace: the playing mark is cleared and undo is no longer joined into its step.
TEST_F(ActionMacrosInServices, AnExceptionDuringPlaybackLeavesUndoAndTheMarkAsTheyWere)
{
  CFxDocument* drawing = NewDrawing();
  ASSERT_NE(drawing, nullptr);
  CFxActionRecordArray records;
  records.append(NewRecord<CFxUserCommandImpl>(CFxString("_NOSUCHCOMMAND"), CFxString("NOSUCHCOMMAND"), false));
  ASSERT_TRUE(Macros().AddMacro(records, CFxString("THROWS"), false));
  auto* macro = dynamic_cast<CFxActionMacroImpl*>(Macros().FindMacro(CFxString("THROWS")));
  ASSERT_NE(macro, nullptr);

  bool playingMeanwhile = false;
  int stateMeanwhile = -1;
  CFxMessageBox::SetAnswerHook([&](CFxMessageBox&) -> QAbstractButton* {
    playingMeanwhile = drawing->GetActionRecorder()->IsPlaying();
    stateMeanwhile = RecorderState();
    throw std::runtime_error("thrown during playback");
  });
  EXPECT_THROW(macro->Run(drawing->GetCommandContext()), std::runtime_error);
  CFxMessageBox::SetAnswerHook(nullptr);
  EXPECT_TRUE(playingMeanwhile);
  EXPECT_EQ(stateMeanwhile, 2);  // ACTRECORDERSTATE while a macro plays
  EXPECT_FALSE(drawing->GetActionRecorder()->IsPlaying());
  EXPECT_EQ(RecorderState(), 0);

  // Two lines typed after it are two undo steps of their own.
  Type(QStringLiteral("LINE 10,10 11,11\n\nLINE 12,12 13,13\n\nU\n"));
  EXPECT_EQ(ModelIds(drawing).size(), 1u);
}

// Another drawing made active pauses the recording (nothing of it is heard) and the recording
// drawing made active again resumes it, whether the other drawing was made outside any command
// or by a command typed while recording (NEW, whose end is not heard): the next commands are
// recorded as commands of their own, and a command that left the drawing is not kept.
TEST_F(ActionMacrosInServices, AnotherDrawingPausesTheRecordingAndReturningResumesIt)
{
  struct Case
  {
    const char* how;
    std::function<void()> makeAnother;
  } cases[] = {
      {"made outside a command", [this] { NewDrawing(); }},
      {"made by NEW while recording", [this] { Type(QStringLiteral("NEW\n\n")); }},
  };
  for (const Case& c : cases) {
    CFxDocument* first = NewDrawing();
    ASSERT_NE(first, nullptr) << c.how;
    auto* recorder = dynamic_cast<CFxActionRecorderImpl*>(first->GetActionRecorder());
    ASSERT_NE(recorder, nullptr) << c.how;
    Type(QStringLiteral("FILEDIA 0\nMACRORECORD\n"));
    ASSERT_TRUE(recorder->IsListening()) << c.how;

    c.makeAnother();
    CFxDocument* second = m_services.GetDocumentManager()->GetActiveDocument();
    ASSERT_NE(second, first) << c.how;
    EXPECT_TRUE(recorder->IsRecording()) << c.how;
    EXPECT_FALSE(recorder->IsListening()) << c.how;
    Type(QStringLiteral("LINE 0,0 1,1\n\n"));  // in the other drawing: not recorded

    m_services.GetDocumentManager()->SetActiveDocument(first);
    ASSERT_TRUE(recorder->IsListening()) << c.how;
    Type(QStringLiteral("CIRCLE 2,3 1.5\n"));
    CFxActionRecordArray records;
    recorder->StopRecording(records);
    ASSERT_EQ(records.size(), 1u) << c.how;
    const auto* circle = dynamic_cast<const CFxUserCommandImpl*>(records[0].get());
    ASSERT_NE(circle, nullptr) << c.how;
    EXPECT_EQ(circle->NameText(), QStringLiteral("_CIRCLE")) << c.how;
  }
}

// A recording drawing that closes ends its recording and leaves nothing registered that could
// call its recorder.
TEST_F(ActionMacrosInServices, ClosingTheRecordingDrawingEndsTheRecording)
{
  CFxDocument* first = NewDrawing();
  ASSERT_NE(first, nullptr);
  CFxDocument* second = NewDrawing();
  m_services.GetDocumentManager()->SetActiveDocument(first);
  Type(QStringLiteral("MACRORECORD\n"));
  ASSERT_TRUE(first->GetActionRecorder()->IsRecording());
  m_services.GetDocumentManager()->CloseDocument(first);
  EXPECT_EQ(RecorderState(), 0);
  // The drawing left works on with nothing of the closed one's recorder listening.
  Type(QStringLiteral("LINE 5,5 6,6\n\n"));
  EXPECT_EQ(ModelIds(second).size(), 1u);
}

// Escape at a prompt of a playing macro stops the playback: the macro's answers still queued
// are taken out of the parser, so none of them answers a later prompt.
TEST_F(ActionMacrosInServices, CancellingAPlaybackDropsTheMacrosQueuedAnswers)
{
  CFxDocument* drawing = NewDrawing();
  ASSERT_NE(drawing, nullptr);
  auto* recorder = dynamic_cast<CFxActionRecorderImpl*>(drawing->GetActionRecorder());
  ASSERT_NE(recorder, nullptr);
  CFxCommandContext* context = CFxCommandContext::Of(drawing);
  ASSERT_NE(context, nullptr);
  // The parser a playing macro's answers wait in, as the playback's command leaves it.
  OdResBufPtr answers = OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 1, 0));
  answers->setNext(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(2, 2, 0)).get());
  CFxExpressionParser parser(drawing, answers);
  answers.release();
  CFxExpressionParser* before = context->GetParameterParser();
  context->SetParameterParser(&parser);

  recorder->SetPlaying();
  recorder->CancelPlayback();
  EXPECT_FALSE(recorder->IsPlaying());
  EXPECT_TRUE(parser.GetBuffer().isNull());
  OdResBufPtr token;
  EXPECT_FALSE(parser.GetChainToken(token));
  context->SetParameterParser(before);
}

// The proposed names count from ActionMacro001; from the thousandth on they have four digits.
TEST_F(ActionMacrosInServices, TheProposedNamesGrowPastThreeDigits)
{
  QStringList names;
  for (int i = 1; i <= 1001; ++i)
    names << Macros().GetNewMacroName().toQString();
  EXPECT_EQ(names.front(), QStringLiteral("ActionMacro001"));
  EXPECT_EQ(names[98], QStringLiteral("ActionMacro099"));
  EXPECT_EQ(names[998], QStringLiteral("ActionMacro999"));
  EXPECT_EQ(names[999], QStringLiteral("ActionMacro1000"));
  EXPECT_EQ(names[1000], QStringLiteral("ActionMacro1001"));
  // Each is a name a macro can take.
  EXPECT_TRUE(CFxActionMacroManagerImpl::IsUsableName(names[1000]));
}

// Names are refused when they are taken (whatever their case) or cannot name a file of the
// macro folder; deleting a macro takes its file and its command away.
TEST_F(ActionMacrosInServices, NamesAreCheckedAndDeleteTakesTheFile)
{
  NewDrawing();
  Type(QStringLiteral("MACRORECORD\nLINE 0,0 5,5\n\nMACROSTOP\nNAMED\n"));
  ASSERT_NE(Macros().FindMacro(CFxString("NAMED")), nullptr);
  const QDir folder(Macros().GetMacroFolder());
  ASSERT_TRUE(folder.exists(QStringLiteral("NAMED.am")));
  CFxActionRecordArray none;
  for (const char* name : {"named", "a/b", "..", "../x", "a\\b", ""})
    EXPECT_FALSE(Macros().AddMacro(none, CFxString(name), true)) << name;
  EXPECT_TRUE(Macros().AddMacro(none, CFxString("NAMEDEMPTY"), true));
  EXPECT_FALSE(Macros().CopyMacro(CFxString("NAMED"), CFxString("Named")));
  EXPECT_FALSE(Macros().CopyMacro(CFxString("NAMED"), CFxString("../NAMEDCOPY")));
  ASSERT_TRUE(Macros().CopyMacro(CFxString("NAMED"), CFxString("NAMEDCOPY")));
  EXPECT_FALSE(Macros().RenameMacro(CFxString("NAMEDCOPY"), CFxString("named")));
  EXPECT_FALSE(Macros().RenameMacro(CFxString("NAMEDCOPY"), CFxString("x/y")));
  const QStringList files = folder.entryList({QStringLiteral("*.am")}, QDir::Files);
  EXPECT_FALSE(files.join(QLatin1Char(' ')).contains(QLatin1Char('/')));

  Macros().DeleteMacro(CFxString("named"));
  EXPECT_EQ(Macros().FindMacro(CFxString("NAMED")), nullptr);
  EXPECT_FALSE(QDir(Macros().GetMacroFolder()).exists(QStringLiteral("NAMED.am")));
  EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(u"NAMED")).isNull());
  EXPECT_NE(Macros().FindMacro(CFxString("NAMEDCOPY")), nullptr);
}

// Shutting the manager down takes its commands away: a macro's name typed afterwards is an
// unknown command like any other, and plays nothing; the recording commands are gone too. The
// macro's file stays for the next start.
TEST_F(ActionMacrosInServices, UninitializeTakesTheMacroCommandsAway)
{
  CFxDocument* drawing = NewDrawing();
  ASSERT_NE(drawing, nullptr);
  Type(QStringLiteral("MACRORECORD\nLINE 0,0 5,5\n\nMACROSTOP\nGONE\nGONE\n"));
  ASSERT_EQ(ModelIds(drawing).size(), 2u);  // drawn, then played once
  const QString file = QDir(Macros().GetMacroFolder()).filePath(QStringLiteral("GONE.am"));
  ASSERT_TRUE(QFile::exists(file));

  Macros().Uninitialize();
  for (const char16_t* name : {u"GONE", u"MACRORECORD", u"MACROSTOP", u"MACROS"})
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(name)).isNull()) << QString::fromUtf16(name).toStdString();
  const OdResBufPtr unknown = m_services.SendCommandString(CFxString("NOSUCHNAME\n"), &m_typed);
  const OdResBufPtr gone = m_services.SendCommandString(CFxString("GONE\n"), &m_typed);
  ASSERT_FALSE(unknown.isNull());
  ASSERT_FALSE(gone.isNull());
  EXPECT_EQ(gone->restype(), unknown->restype());
  EXPECT_EQ(ModelIds(drawing).size(), 2u);
  EXPECT_TRUE(QFile::exists(file));
}

// A name refused at MACROS Rename or Copy (taken in any case, unusable, a command's, or that of a
// file of the macro folder that no macro holds) asks again, as the name of a new recording does;
// Enter there ends the command with nothing changed. The file in the way is never written over.
TEST_F(ActionMacrosInServices, RenameAndCopyAskAgainAfterARefusedName)
{
  CFxDocument* drawing = NewDrawing();
  ASSERT_NE(drawing, nullptr);
  const unsigned before = Macros().GetMacroCount();
  Type(QStringLiteral("MACRORECORD\nLINE 0,0 5,5\n\nMACROSTOP\nASKONE\n"));
  Type(QStringLiteral("MACRORECORD\nLINE 1,1 5,5\n\nMACROSTOP\nASKTWO\n"));
  ASSERT_EQ(Macros().GetMacroCount(), before + 2);
  const QDir folder(Macros().GetMacroFolder());
  QFile stray(folder.filePath(QStringLiteral("ASKSTRAY.am")));
  ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  stray.write("not a macro");
  stray.close();
  const size_t lines = ModelIds(drawing).size();

  struct Case
  {
    const char* typed;
    const char* made;  // the macro there is afterwards, or none
    unsigned count;
  } cases[] = {
      {"MACROS\nR\nASKONE\naskTWO\na/b\nLINE\nASKSTRAY\nASKTHREE\n", "ASKTHREE", 2},
      {"MACROS\nC\nASKTWO\naskthree\nASKFOUR\n", "ASKFOUR", 3},
      {"MACROS\nC\nASKTWO\naskfour\n\n", nullptr, 3},
      {"MACROS\nR\nASKTWO\nAskTwo\n", "AskTwo", 3},  // its own name in another case
      {"MACRORECORD\nLINE 2,2 3,3\n\nMACROSTOP\nASKSTRAY\nASKFIVE\n", "ASKFIVE", 4},
  };
  for (const Case& c : cases) {
    Type(QString::fromLatin1(c.typed));
    if (c.made)
      EXPECT_NE(Macros().FindMacro(CFxString(c.made)), nullptr) << c.typed;
    EXPECT_EQ(Macros().GetMacroCount(), before + c.count) << c.typed;
    // No answer was left over to run as a command of its own.
    EXPECT_FALSE(drawing->IsCommandActive()) << c.typed;
  }
  EXPECT_EQ(Macros().FindMacro(CFxString("ASKONE")), nullptr);
  EXPECT_EQ(Macros().FindMacro(CFxString("ASKTWO"))->GetName().toQString(), QStringLiteral("AskTwo"));
  EXPECT_EQ(ModelIds(drawing).size(), lines + 1);  // the last recording's line, nothing played
  ASSERT_TRUE(stray.open(QIODevice::ReadOnly));
  EXPECT_EQ(stray.readAll(), QByteArray("not a macro"));
}

// Macro files that start-up cannot take (no XML, cut before their root element's name, a name
// no macro can have, a name another file took) are left as they are, and the log names each
// with the reason, on a line of its own.
TEST_F(ActionMacrosInServices, FilesSkippedAtStartUpAreNamedInTheLog)
{
  NewDrawing();
  Type(QStringLiteral("MACRORECORD\nLINE 0,0 5,5\n\nMACROSTOP\nLOGGED\n"));
  const QDir folder(Macros().GetMacroFolder());
  QFile logged(folder.filePath(QStringLiteral("LOGGED.am")));
  ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
  const QByteArray loggedBytes = logged.readAll();
  m_services.Uninitialize();
  struct Case
  {
    const char* file;
    QByteArray bytes;
    const char* why;
  } cases[] = {
      {"junk.am", "not a macro at all", "Xml error"},
      {"cut.am", "<?xml version=\"1.0\"?>\n<macro na", "Xml error"},
      {"short.am", "<?xml version=\"1.0\"?>\n<macro name=\"SHORT\">\n    <action type=\"command\" name=\"_LINE\">", "cut short"},
      {"slash.am", "<macro name=\"a/b\"/>", "cannot name a macro"},
      {"nameless.am", "<macro/>", "cannot name a macro"},
      {"twin.am", loggedBytes, "listed already"},
  };
  for (const Case& c : cases) {
    QFile file(folder.filePath(QString::fromLatin1(c.file)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
  }
  QStringList lines;
  {
    CaughtMessages caught;
    m_services.Initialize(nullptr, nullptr, nullptr);
    lines = CaughtMessages::Lines().filter(QStringLiteral(".am"));
  }
  EXPECT_NE(Macros().FindMacro(CFxString("LOGGED")), nullptr);
  for (const Case& c : cases) {
    const QString path = QDir::toNativeSeparators(folder.filePath(QString::fromLatin1(c.file)));
    // The twin and LOGGED.am carry one name: whichever the folder lists second is skipped.
    const QString other = QDir::toNativeSeparators(folder.filePath(QStringLiteral("LOGGED.am")));
    const QStringList said = (c.bytes == loggedBytes ? lines.filter(path) + lines.filter(other) : lines.filter(path))
                                 .filter(QLatin1String(c.why));
    EXPECT_EQ(said.size(), 1) << c.file << "\n" << lines.join('\n').toStdString();
    for (const QString& line : said) {
      EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
      EXPECT_FALSE(line.contains(QLatin1String(".;"))) << line.toStdString();
    }
    QFile file(folder.filePath(QString::fromLatin1(c.file)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), c.bytes) << c.file;
  }
}

// Files whose macro names clash or point at one another's files: the second of two files naming
// one macro is skipped, and starting, playing and quitting renames, writes and removes no file.
TEST_F(ActionMacrosInServices, FilesWhoseNamesClashAreLeftByteForByte)
{
  NewDrawing();
  Type(QStringLiteral("MACRORECORD\nLINE 0,0 5,5\n\nMACROSTOP\nDOOR\n"));
  const QDir folder(Macros().GetMacroFolder());
  QFile door(folder.filePath(QStringLiteral("DOOR.am")));
  ASSERT_TRUE(door.open(QIODevice::ReadOnly));
  const QByteArray recorded = door.readAll();
  door.close();
  m_services.Uninitialize();
  const auto named = [&](const char* name) {
    QByteArray bytes = recorded;
    return bytes.replace("name=\"DOOR\"", QByteArray("name=\"") + name + "\"");
  };
  // DOOR.am and "DOOR - copy.am" both name DOOR; A.am names WALL, WALL.am names ROOF.
  const QMap<QString, QByteArray> files{{QStringLiteral("DOOR.am"), recorded},
                                        {QStringLiteral("DOOR - copy.am"), named("DOOR") + "\n<!-- copy -->\n"},
                                        {QStringLiteral("A.am"), named("WALL")},
                                        {QStringLiteral("WALL.am"), named("ROOF")}};
  for (auto it = files.begin(); it != files.end(); ++it) {
    QFile file(folder.filePath(it.key()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(it.value());
  }
  const auto contents = [&] {
    QMap<QString, QByteArray> now;
    for (const QString& name : folder.entryList({QStringLiteral("*.am")}, QDir::Files)) {
      QFile file(folder.filePath(name));
      if (file.open(QIODevice::ReadOnly))
        now.insert(name, file.readAll());
    }
    return now;
  };
  // Files other tests left in the folder are held to the same rule as these.
  const QMap<QString, QByteArray> before = contents();
  for (auto it = files.begin(); it != files.end(); ++it)
    ASSERT_EQ(before.value(it.key()), it.value()) << it.key().toStdString();
  const auto unchanged = [&] { return contents() == before; };
  for (int run = 0; run < 2; ++run) {
    m_services.Initialize(nullptr, nullptr, nullptr);
    EXPECT_NE(Macros().FindMacro(CFxString("DOOR")), nullptr);
    EXPECT_NE(Macros().FindMacro(CFxString("WALL")), nullptr);
    EXPECT_NE(Macros().FindMacro(CFxString("ROOF")), nullptr);
    EXPECT_TRUE(Macros().Problems().join(QLatin1Char('\n')).contains(QStringLiteral("listed already")));
    // Played, so read from their files.
    CFxDocument* drawing = NewDrawing();
    Type(QStringLiteral("DOOR\nWALL\nROOF\n"));
    EXPECT_EQ(ModelIds(drawing).size(), 3u);
    m_services.Uninitialize();
    EXPECT_TRUE(unchanged()) << "run " << run;
  }
  m_services.Initialize(nullptr, nullptr, nullptr);
}
