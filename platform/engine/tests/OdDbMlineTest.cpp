// Multilines: read from a file ezdxf made, their path, scale and style read from the kept tags;
// a new style written as both name and handle, which ezdxf reads back; anything that is no
// multiline style of the drawing refused.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Ezdxf.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbMline.h"
#include "OdError.h"
#include "OdMemoryStream.h"

#include <QFile>

namespace {

// Both multilines start in Standard, so a later change to Double is visible on each. One is open
// with scale 2, the other closed, which lets the test tell them apart by their order in the file.
const char* const kMake = R"(
import sys, ezdxf
doc = ezdxf.new("R2010")
twin = doc.mline_styles.new("Double")
twin.elements.append(0.5)
twin.elements.append(-0.5)
msp = doc.modelspace()
open_one = msp.add_mline([(0, 0), (10, 0), (10, 5)], dxfattribs={"style_name": "Standard", "scale_factor": 2})
closed = msp.add_mline([(20, 0), (30, 0), (30, 10)], dxfattribs={"style_name": "Standard"}, close=True)
doc.saveas(sys.argv[1])
)";

// Prints one line for each multiline and then the audit's error count. A handle that does not
// match Double is printed itself, so a failed comparison shows which style the file still points
// to.
const char* const kCheck = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
double = doc.mline_styles.get("Double")
for m in doc.modelspace().query("MLINE"):
    ok = m.dxf.style_handle == double.dxf.handle
    print(m.dxf.style_name, "handle-ok" if ok else "handle-" + m.dxf.style_handle, len(m.vertices))
print("errors", len(auditor.errors))
)";

// Entities of another type cast to null and are left out. The rest keep the order of the model
// space, on which the test's indexes rely.
std::vector<OdDbMlinePtr> Mlines(OdDbDatabase* db, OdDb::OpenMode mode)
{
  std::vector<OdDbMlinePtr> found;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  for (const OdDbObjectId& id : space->entityIds())
    if (OdDbMlinePtr mline = OdDbMline::cast(id.openObject(mode)); !mline.isNull())
      found.push_back(mline);
  return found;
}

} // namespace

TEST(OdDbMlineTest, ReadsItsPathAndStyleAndTakesAnotherStyleOfTheDrawing)
{
  if (!vxtest::HaveEzdxf())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not available";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = dir.filePath(QStringLiteral("mlines.dxf"));
  ASSERT_EQ(vxtest::RunPython(QStringLiteral("-c"), {QString::fromUtf8(kMake), source}).toStdString(), "");

  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(source));
  const OdDbObjectId standard = OdDbMline::styleOf(db, OdString(u"Standard"));
  const OdDbObjectId twin = OdDbMline::styleOf(db, OdString(u"Double"));
  ASSERT_FALSE(standard.isNull());
  ASSERT_FALSE(twin.isNull());
  // An unknown name gives a null id rather than an exception.
  EXPECT_TRUE(OdDbMline::styleOf(db, OdString(u"Nope")).isNull());
  {
    std::vector<OdDbMlinePtr> mlines = Mlines(db, OdDb::kForWrite);
    ASSERT_EQ(mlines.size(), 2u);
    EXPECT_EQ(mlines[0]->style(), standard);
    EXPECT_EQ(mlines[0]->numVertices(), 3);
    EXPECT_EQ(mlines[0]->vertexAt(2), OdGePoint3d(10, 5, 0));
    // Valid indexes run from 0 to 2 for three vertices; the count itself is already out of range
    // and throws.
    EXPECT_THROW(mlines[0]->vertexAt(3), OdError);
    EXPECT_DOUBLE_EQ(mlines[0]->scale(), 2.0);
    EXPECT_FALSE(mlines[0]->isClosed());
    EXPECT_TRUE(mlines[1]->isClosed());

    // What is no multiline style of the drawing is refused and changes nothing.
    for (const OdDbObjectId& wrong : {OdDbObjectId(), db->getLayerZeroId(), OdDbMline::styleDictionary(db)}) {
      // The three ids fail in different ways: a null one, an object of another kind, and the
      // dictionary that holds the styles instead of a style in it.
      try {
        mlines[0]->setStyle(wrong);
        ADD_FAILURE() << "a style that is none was taken";
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidMlineStyle);
      }
      // Checked after each refusal, so a setStyle that changed the style before throwing would be
      // caught.
      EXPECT_EQ(mlines[0]->style(), standard);
    }
    // The multilines were opened for writing, and the end of this block lets go of them before the
    // drawing is saved.
    for (const OdDbMlinePtr& mline : mlines) {
      mline->setStyle(twin);
      EXPECT_EQ(mline->style(), twin);
    }
  }

  OdMemoryStreamPtr copy = OdMemoryStream::createNew();
  db->writeFile(copy, OdDb::kDxf, OdDb::vAC24);
  const QString written = dir.filePath(QStringLiteral("written.dxf"));
  {
    // The block closes the file, and so flushes it, before Python opens it by name.
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(copy->data());
  }
  // Both report 3 vertices, the closed one too: closing is a property of the multiline and adds no
  // fourth vertex.
  EXPECT_EQ(vxtest::RunPython(QStringLiteral("-c"), {QString::fromUtf8(kCheck), written}).toStdString(),
            "Double handle-ok 3\nDouble handle-ok 3\nerrors 0");
}
