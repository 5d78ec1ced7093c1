// An add-on built with gcc against kvt.h keeps its own data in the drawing (an "APPDATA" entry,
// a group), is refused what it cannot make whole (a layout, a layer of a linetype the drawing
// lacks, extended data of an application it did not register), and defines blocks whose names
// it reads back, anonymous ones numbered. The drawing it leaves is saved and read back by
// ezdxf, which must find it sound and holding what the add-on made.
#include "AddOnInterfaceFixture.h"
#include "CFxLISPEngineImpl.h"
#include "Ezdxf.h"
#include "FakeUserIO.h"
#include "RecordingLispKernel.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbGroup.h"
#include "OdDbSymbolTable.h"
#include "OdDbXrecord.h"
#include "OdMemoryStream.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

const QString kRecords = QStringLiteral(VX_ADDON_DIR "/kvt_records.so");

// The interface object of a document whose prompts answer with what a test sets.
class PromptingWrapper : public CKVTWrapper
{
public:
  FakeUserIO io;
  CFxUserIO* GetUserIO() override { return &io; }
};

class AddOnRecordsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    document.database = EngineDatabaseScope::newDatabase();
    kernel.document = &document;
    kernel.engine = &lisp;
    document.kernel = &kernel;
    lisp.SetKernel(&kernel);
    api.io.promptStatus = 5100;
    api.SetDocument(&document);
    CFxAPI::SetActive(&api);
    CFxString error;
    ASSERT_TRUE(lisp.LoadAddOn(CFxString(kRecords), error)) << error.toQString().toStdString();
  }
  void TearDown() override
  {
    lisp.UnloadAddOn(CFxString(kRecords));
    CFxAPI::SetActive(nullptr);
    api.SetDocument(nullptr);
  }

  std::string Evaluate(const QString& expression)
  {
    OdResBufPtr result;
    lisp.Evaluate(CFxString(expression), result, true);
    return result.isNull() || result->restype() != OdResBuf::kRtString ? std::string("<no text>")
                                                                        : result->getString().qstr().toStdString();
  }
  OdDbObjectId Entry(const OdDbObjectId& dictionary, const char16_t* name)
  {
    OdDbDictionaryPtr d = OdDbDictionary::cast(dictionary.openObject());
    return d.isNull() ? OdDbObjectId() : d->getAt(OdString(name));
  }
  OdDbObjectId Record(const OdDbObjectId& table, const char16_t* name)
  {
    OdDbSymbolTablePtr t = OdDbSymbolTable::cast(table.openObject());
    return t.isNull() ? OdDbObjectId() : t->getAt(OdString(name), false);
  }
  // The drawing saved as DXF and what the Python code prints of it as ezdxf reads it (d: the
  // drawing), after ezdxf's audit found nothing wrong.
  QString ReadBack(const QString& code)
  {
    if (!vxtest::HaveEzdxf())
      return QStringLiteral("no ezdxf");
    const QString path = folder.filePath(QStringLiteral("records.dxf"));
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    document.database->writeFile(out, OdDb::kDxf, OdDb::vAC24);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out->data()) != out->data().size())
      return QStringLiteral("not saved");
    file.close();
    return vxtest::RunPython(QStringLiteral("-c"),
                             {QStringLiteral("import ezdxf,sys\n"
                                             "d=ezdxf.readfile(sys.argv[1])\n"
                                             "a=d.audit()\n"
                                             "print('AUDIT', len(a.errors), [e.message for e in a.errors])\n") + code,
                              path});
  }

  AddOnEngineScope engineScope;
  RecordingServices services;
  QTemporaryDir folder;
  LispDocument document;
  RecordingKernel kernel;
  CFxLISPEngineImpl lisp;
  PromptingWrapper api;
};

} // namespace

// An "APPDATA" entry and a group made from chains are kept, read back with their data and
// saved as XRECORD and GROUP objects; a layout is refused as a block is, and so is a layer whose
// linetype the drawing lacks (never given Continuous in its place).
TEST_F(AddOnRecordsTest, AnAddOnKeepsItsDataAndGroupsAndIsRefusedWhatCannotBeWhole)
{
  EXPECT_EQ(Evaluate(QStringLiteral("(records-tables)")),
            std::string("APPDATA 5100 hello 2.5 GROUP 5100 1 the doors LAYOUT -5001 LAYER -5001 5100"));
  OdDbDatabase* db = document.database.get();
  const OdDbObjectId appData = Entry(db->getNamedObjectsDictionaryId(), u"APPDATA");
  EXPECT_FALSE(OdDbXrecord::cast(Entry(appData, u"MYDATA").openObject()).isNull());
  OdDbGroupPtr doors = OdDbGroup::cast(Entry(db->getGroupDictionaryId(false), u"DOORS").openObject());
  ASSERT_FALSE(doors.isNull());
  EXPECT_EQ(doors->numEntities(), 1u);
  EXPECT_TRUE(Entry(db->getLayoutDictionaryId(false), u"SHEET9").isNull());
  EXPECT_TRUE(Record(db->getLayerTableId(), u"DASHES").isNull());
  EXPECT_FALSE(Record(db->getLayerTableId(), u"PLAIN").isNull());

  const QString facts = ReadBack(QStringLiteral(
    "x=d.rootdict['APPDATA']['MYDATA']\n"
    "print('XRECORD', x.dxftype(), [(t.code, t.value) for t in x.tags])\n"
    "g=d.groups.get('DOORS')\n"
    "print('GROUP', g.dxf.description, [e.dxftype() for e in g])\n"
    "print('LAYOUTS', sorted(d.layout_names()))\n"
    "print('LAYERS', sorted(l.dxf.name for l in d.layers))\n"));
  if (facts == QLatin1String("no ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_TRUE(facts.contains(QLatin1String("AUDIT 0 []"))) << facts.toStdString();
  EXPECT_TRUE(facts.contains(QLatin1String("XRECORD XRECORD [(2, 'MYDATA'), (1, 'hello'), (40, 2.5), (70, 7)]")))
    << facts.toStdString();
  EXPECT_TRUE(facts.contains(QLatin1String("GROUP the doors ['LINE']"))) << facts.toStdString();
  EXPECT_TRUE(facts.contains(QLatin1String("LAYOUTS ['Layout1', 'Model']"))) << facts.toStdString();
  EXPECT_TRUE(facts.contains(QLatin1String("LAYERS ['0', 'Defpoints', 'PLAIN']"))) << facts.toStdString();
}

// A line whose extended data names an application the drawing does not register is refused
// with ERRNO 33 and not made; once the application is registered the same is made.
TEST_F(AddOnRecordsTest, ExtendedDataOfAnUnregisteredApplicationIsRefused)
{
  OdResBufPtr result;
  lisp.Evaluate(CFxString(QStringLiteral("(records-xdata)")), result, true);
  EXPECT_TRUE(result.isNull() || result->restype() == OdResBuf::kRtNone || result->restype() == 5019)
    << "the line was made: " << (result.isNull() ? 0 : result->restype());
  EXPECT_EQ(document.database->getERRNO(), 33);
  EXPECT_EQ(Evaluate(QStringLiteral("(records-known)")), std::string("KNOWN 5100 5100"));
  EXPECT_EQ(document.database->getERRNO(), 0);
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject());
  int lines = 0;
  for (auto it = model->newIterator(); !it->done(); it->step())
    ++lines;
  EXPECT_EQ(lines, 1) << "the refused line is not left in the drawing";

  const QString facts = ReadBack(QStringLiteral(
    "print('APPIDS', sorted(a.dxf.name for a in d.appids if a.dxf.name != 'ACAD'))\n"
    "print('XDATA', [sorted(e.xdata.data.keys()) for e in d.modelspace()])\n"));
  if (facts == QLatin1String("no ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_TRUE(facts.contains(QLatin1String("AUDIT 0 []"))) << facts.toStdString();
  EXPECT_TRUE(facts.contains(QLatin1String("XDATA [['VXREC']]"))) << facts.toStdString();
  EXPECT_TRUE(facts.contains(QLatin1String("APPIDS ['VXREC']"))) << facts.toStdString();
}

// Each "*U" definition is a new anonymous block numbered after those there are, and the add-on
// reads the name it was given; a named block keeps its name.
TEST_F(AddOnRecordsTest, AnonymousBlocksAreNumberedAndTheirNamesReadBack)
{
  EXPECT_EQ(Evaluate(QStringLiteral("(records-blocks)")),
            std::string("BLOCKS -5005 *U1 -5005 *U2 -5005 SQUARE"));
  for (const char16_t* name : {u"*U1", u"*U2", u"SQUARE"}) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(Record(document.database->getBlockTableId(), name).openObject());
    ASSERT_FALSE(block.isNull()) << QString::fromUtf16(name).toStdString();
    int entities = 0;
    for (auto it = block->newIterator(); !it->done(); it->step())
      ++entities;
    EXPECT_EQ(entities, 1) << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(block->isAnonymous(), name[0] == u'*') << QString::fromUtf16(name).toStdString();
  }

  const QString facts = ReadBack(QStringLiteral(
    "print('BLOCKS', sorted((b.name, len(b)) for b in d.blocks if not b.name.lower().startswith(('*model', '*paper'))))\n"));
  if (facts == QLatin1String("no ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_TRUE(facts.contains(QLatin1String("AUDIT 0 []"))) << facts.toStdString();
  EXPECT_TRUE(facts.contains(QLatin1String("BLOCKS [('*U1', 1), ('*U2', 1), ('SQUARE', 1)]"))) << facts.toStdString();
}

// A SEQEND after an insert without attributes gives the insert a sequence end of its own with
// the item's data, and the file holds the insert whole.
TEST_F(AddOnRecordsTest, ASequenceEndAfterAnInsertWithoutAttributesIsTheInserts)
{
  ASSERT_EQ(Evaluate(QStringLiteral("(records-blocks)")), std::string("BLOCKS -5005 *U1 -5005 *U2 -5005 SQUARE"));
  EXPECT_EQ(Evaluate(QStringLiteral("(records-seqend)")), std::string("SEQEND 5100 5100"));
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject());
  std::vector<OdDbObjectId> inserts;
  for (auto it = model->newIterator(); !it->done(); it->step())
    if (!OdDbBlockReference::cast(it->objectId().openObject()).isNull())
      inserts.push_back(it->objectId());
  ASSERT_EQ(inserts.size(), 1u);
  OdDbBlockReferencePtr insert = OdDbBlockReference::cast(inserts[0].openObject());
  EXPECT_TRUE(insert->attributeIds().empty());
  EXPECT_FALSE(insert->sequenceEndId().isNull()) << "the SEQEND item was taken for nothing";

  const QString facts = ReadBack(QStringLiteral(
    "print('INSERTS', [(e.dxf.name, len(e.attribs)) for e in d.modelspace().query('INSERT')])\n"));
  if (facts == QLatin1String("no ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_TRUE(facts.contains(QLatin1String("AUDIT 0 []"))) << facts.toStdString();
  EXPECT_TRUE(facts.contains(QLatin1String("INSERTS [('SQUARE', 0)]"))) << facts.toStdString();
}
