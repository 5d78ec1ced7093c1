// The security-parameters object reads and rewrites the record the active drawing carries and
// keeps nothing of its own; without a drawing, or in one without parameters, every member fails
// and changes nothing. A document's SaveAs takes the object's eleven properties.
#include "CFxAcadApplication.h"
#include "CFxAcadDocument.h"
#include "CFxAcadDocuments.h"
#include "CFxAcadSecurityParams.h"
#include "CFxDBusServer.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServicesFake.h"
#include "DrawingOnlyDocument.h"
#include "EngineDatabaseScope.h"
#include "OdSecurityParams.h"

#include <QDBusObjectPath>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Lets a test choose the active drawing by setting a pointer; null means that no drawing is open.
// The manager does not own the document.
class ActiveDocumentManager : public CFxDocumentManager
{
public:
  CFxDocument* active = nullptr;
  CFxDocument* GetActiveDocument() override { return active; }
};

// Takes the length from the BSTR itself rather than from a terminator. It does not free the text,
// which stays with the caller.
QString textOf(BSTR text)
{
  return QString::fromUtf16(text, SysStringLen(text));
}

// Fills every field the tests compare with something recognisable, so a field lost on the way
// shows. Only the key length and the password vary, which is how the tests tell two drawings'
// records apart.
OdSecurityParams sample(OdUInt32 keyLength, const char16_t* password)
{
  OdSecurityParams p;
  p.nFlags = OdSecurityParams::kEncryptData;
  p.password = OdString(password);
  p.nProvType = 1;
  p.provName = OdString(u"Provider");
  p.nAlgId = 26625;
  p.nKeyLength = keyLength;
  p.sCertSubject = OdString(u"Subject");
  p.sCertIssuer = OdString(u"Issuer");
  p.sCertSerialNum = OdString(u"0042");
  p.sComment = OdString(u"Comment");
  p.sTimeServer = OdString(u"time.example");
  return p;
}

class SecurityParamsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The previous services are remembered before the fake ones replace them, and the fake already
    // points to the manager when it is installed.
    m_before = GetFxSystemServices();
    services.documents = &manager;
    SetFxSystemServices(&services);
    first.database = EngineDatabaseScope::newDatabase();
    second.database = EngineDatabaseScope::newDatabase();
    manager.active = &first;
  }
  // The global pointer must be put back before the fixture's members go, or it would point to a
  // destroyed object.
  void TearDown() override { SetFxSystemServices(m_before); }

  // The bus's handler of a member, as the server calls it.
  static void Call(const CFxAutomationObject& object, const QString& member, CFxAutomationCall& call)
  {
    object.Handlers().value(member)(call);
  }

  // Declared first and therefore destroyed last, so the engine is still there when the drawings
  // below release their databases.
  EngineDatabaseScope engine;
  CFxSystemServicesFake services;
  ActiveDocumentManager manager;
  // Before the drawings, which keep their files locked while they live.
  QTemporaryDir dir;
  DrawingOnlyDocument first, second;
  CFxSystemServices* m_before = nullptr;
};

TEST_F(SecurityParamsTest, WithoutADrawingOrItsParametersEveryMemberFailsAndNothingChanges)
{
  CFxAcadSecurityParams params(nullptr);
  // The second round uses the fixture's new drawing, which has no parameter record yet. Both
  // rounds must return the same codes; only the reason text differs.
  for (bool drawingOpen : { false, true }) {
    SCOPED_TRACE(drawingOpen ? "a drawing without parameters" : "no drawing open");
    manager.active = drawingOpen ? &first : nullptr;
    EXPECT_EQ(params.put_Password(nullptr), E_FAIL);
    EXPECT_EQ(params.put_KeyLength(128), E_FAIL);
    // A marker that is compared but never dereferenced: it shows that a failing get leaves the
    // caller's pointer as it was, as the 7 does for numbers.
    BSTR untouched = reinterpret_cast<BSTR>(0x1);
    EXPECT_EQ(params.get_Password(&untouched), E_FAIL);
    EXPECT_EQ(untouched, reinterpret_cast<BSTR>(0x1));
    std::int32_t number = 7;
    EXPECT_EQ(params.get_Action(&number), E_FAIL);
    EXPECT_EQ(number, 7);
    OdSecurityParams all;
    EXPECT_EQ(params.ReadAll(all), E_FAIL);
    // A null out-pointer is refused before anything is looked at.
    EXPECT_EQ(params.get_Comment(nullptr), E_INVALIDARG);
    EXPECT_EQ(params.get_Algorithm(nullptr), E_INVALIDARG);
    // FailureText is static, so the reason it gives follows the present state of the active
    // drawing, not a particular object.
    EXPECT_TRUE(CFxAcadSecurityParams::FailureText().contains(drawingOpen ? "no security parameters" : "No drawing is open"))
        << CFxAcadSecurityParams::FailureText().toStdString();
  }
  OdSecurityParams stored;
  EXPECT_FALSE(first.database->securityParams(stored)) << "a put gave the drawing parameters";
  // Beyond storing no record, the failed puts must not mark the drawing as changed either.
  EXPECT_EQ(first.database->GetDBMOD(), 0);
  // On the bus the failure is Failed, with the reason.
  CFxAutomationCall call;
  try {
    Call(params, QStringLiteral("Get.Password"), call);
    ADD_FAILURE() << "no error";
  } catch (const CFxAutomationError& e) {
    EXPECT_EQ(e.name, QLatin1String(CFxAutomationError::kFailed));
    EXPECT_TRUE(e.text.contains("no security parameters")) << e.text.toStdString();
  }
}

TEST_F(SecurityParamsTest, PropertiesReadAndRewriteTheActiveDrawingsRecordThroughAnyObject)
{
  // Key lengths 40 and 56 and different passwords make it visible which drawing a value came from.
  first.database->setSecurityParams(sample(40, u"first"), false);
  second.database->setSecurityParams(sample(56, u"second"), false);
  CFxAcadSecurityParams one(nullptr), two(nullptr);
  // A put through one object is what another reads; the rest of the record stays.
  EXPECT_EQ(one.put_KeyLength(128), S_OK);
  std::int32_t keyLength = 0;
  EXPECT_EQ(two.get_KeyLength(&keyLength), S_OK);
  EXPECT_EQ(keyLength, 128);
  OdSecurityParams stored;
  ASSERT_TRUE(first.database->securityParams(stored));
  EXPECT_EQ(stored.password.toQString(), QStringLiteral("first"));
  EXPECT_EQ(stored.sTimeServer.toQString(), QStringLiteral("time.example"));
  // Only the lowest bit is tested, so other change flags may be set or not.
  EXPECT_NE(first.database->GetDBMOD() & 1, 0) << "the drawing counts as changed";
  // Numbers are stored as given, unchecked.
  EXPECT_EQ(one.put_Action(3), S_OK);
  // The field is an unsigned 32-bit number, so -7 is held as 4294967289 and turns back into -7
  // when it is read as a signed one.
  EXPECT_EQ(one.put_Algorithm(-7), S_OK);
  std::int32_t action = 0, algorithm = 0;
  EXPECT_EQ(two.get_Action(&action), S_OK);
  EXPECT_EQ(two.get_Algorithm(&algorithm), S_OK);
  EXPECT_EQ(action, 3);
  EXPECT_EQ(algorithm, -7);
  // A text read twice is two copies of one text; a null text stores an empty one.
  BSTR a = nullptr, b = nullptr;
  EXPECT_EQ(one.get_Issuer(&a), S_OK);
  EXPECT_EQ(one.get_Issuer(&b), S_OK);
  // Each get hands out a new string, so the caller has to free both; sharing one would make the
  // second free invalid.
  EXPECT_NE(a, b);
  EXPECT_EQ(textOf(a), QStringLiteral("Issuer"));
  EXPECT_EQ(textOf(a), textOf(b));
  SysFreeString(a);
  SysFreeString(b);
  EXPECT_EQ(one.put_Password(nullptr), S_OK);
  ASSERT_TRUE(first.database->securityParams(stored));
  EXPECT_TRUE(stored.password.isEmpty());
  // The same object shows the drawing the user activates.
  manager.active = &second;
  EXPECT_EQ(one.get_KeyLength(&keyLength), S_OK);
  // 56 is the second drawing's own value: the 128 put earlier went to the first drawing only.
  EXPECT_EQ(keyLength, 56);
  ASSERT_TRUE(second.database->securityParams(stored));
  EXPECT_EQ(stored.password.toQString(), QStringLiteral("second"));
}

// Every property on the bus: set, then read back, and the field of the record it stands for.
TEST_F(SecurityParamsTest, EachPropertyOnTheBusIsItsFieldOfTheRecord)
{
  // A put fails in a drawing without parameters, so an empty record has to exist before the rows
  // can set anything.
  first.database->setSecurityParams(OdSecurityParams(), false);
  struct Row {
    const char* name;
    QVariant value;
    // Reads the property's field straight from the stored record, without going through the object
    // under test.
    std::function<QVariant(const OdSecurityParams&)> field;
  };
  // Turns a pointer to a field into a function that reads it. The cast to a signed number gives
  // the QVariant the same type as the integers in the rows.
  const auto number = [](OdUInt32 OdSecurityParams::*f) {
    return [f](const OdSecurityParams& p) { return QVariant(std::int32_t(p.*f)); };
  };
  const auto text = [](OdString OdSecurityParams::*f) {
    return [f](const OdSecurityParams& p) { return QVariant((p.*f).toQString()); };
  };
  // The values all differ, so a property that reaches another one's field cannot match by chance.
  const Row rows[] = {
    { "Action", 33, number(&OdSecurityParams::nFlags) },
    { "Password", QStringLiteral("Geheim ä"), text(&OdSecurityParams::password) },
    { "ProviderType", 24, number(&OdSecurityParams::nProvType) },
    { "ProviderName", QStringLiteral("Enhanced"), text(&OdSecurityParams::provName) },
    { "Algorithm", 26625, number(&OdSecurityParams::nAlgId) },
    { "KeyLength", 128, number(&OdSecurityParams::nKeyLength) },
    { "Subject", QStringLiteral("CN=Drafter"), text(&OdSecurityParams::sCertSubject) },
    { "Issuer", QStringLiteral("CN=Office"), text(&OdSecurityParams::sCertIssuer) },
    { "SerialNumber", QStringLiteral("01 02"), text(&OdSecurityParams::sCertSerialNum) },
    { "Comment", QStringLiteral("for the site"), text(&OdSecurityParams::sComment) },
    { "TimeServer", QStringLiteral("ts.example"), text(&OdSecurityParams::sTimeServer) },
  };
  CFxAcadSecurityParams params(nullptr);
  // The differences are joined into one text, so a failure prints what deviates from the contract;
  // an empty text means none.
  EXPECT_EQ(CFxDBusServer::CompareWithContract(params).join(QLatin1Char('\n')).toStdString(), "");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CFxAutomationCall set;
    set.in << row.value;
    Call(params, QStringLiteral("Set.") + QLatin1String(row.name), set);
    CFxAutomationCall get;
    Call(params, QStringLiteral("Get.") + QLatin1String(row.name), get);
    ASSERT_EQ(get.out.size(), 1);
    EXPECT_EQ(get.out[0], row.value);
    OdSecurityParams stored;
    ASSERT_TRUE(first.database->securityParams(stored));
    // The read-back alone would pass if a getter and its setter shared the same wrong field;
    // comparing with the record rules that out.
    EXPECT_EQ(row.field(stored), row.value);
  }
}

// SaveAs with a security-parameters object: the drawing takes its properties before it is
// saved; anything but such an object is refused before anything is saved.
TEST_F(SecurityParamsTest, SaveAsTakesTheObjectsPropertiesAndRefusesAnythingElse)
{
  // Each object takes pointers to earlier ones, so this order matters; as locals they are
  // destroyed in reverse, the server last.
  CFxDBusServer server;
  CFxAcadApplication application(&server, false);
  CFxAcadDocuments documents(&server, &application);
  CFxAcadDocument document(&server, &documents);
  CFxAcadSecurityParams params(&server);
  // The document saves the second drawing while the parameters object reads the active one, the
  // first. The record found in the second afterwards can therefore only have come through the
  // object.
  document.SetDocument(&second);
  const OdSecurityParams given = sample(128, u"pass");
  first.database->setSecurityParams(given, false);
  // Returns the name of the error, or an empty text for success. The second positional argument
  // stays empty, since the save type and the parameters are passed as named options.
  auto saveAs = [&](const QString& file, const QVariant& securityParams) {
    CFxAutomationCall call;
    call.in << file << QVariant();
    call.options.insert(QStringLiteral("SaveAsType"), int(acR18_dxf));
    if (securityParams.isValid())
      call.options.insert(QStringLiteral("vSecurityParams"), securityParams);
    try {
      Call(document, QStringLiteral("SaveAs"), call);
    } catch (const CFxAutomationError& e) {
      return e.name;
    }
    return QString();
  };
  const QString refused = dir.filePath(QStringLiteral("refused.dxf"));
  EXPECT_EQ(saveAs(refused, QStringLiteral("a text")), QLatin1String(CFxAutomationError::kInvalidArgs));
  // A valid path of an object on the same server, but of another kind: being registered is not
  // enough.
  EXPECT_EQ(saveAs(refused, QVariant::fromValue(QDBusObjectPath(application.Path()))),
            QLatin1String(CFxAutomationError::kInvalidArgs));
  // Properties that cannot be read (no drawing active) fail the save.
  manager.active = nullptr;
  // Here the object is of the right kind, so the error is Failed instead of InvalidArgs: the
  // argument is fine, but reading its properties is not possible.
  EXPECT_EQ(saveAs(refused, QVariant::fromValue(QDBusObjectPath(params.Path()))),
            QLatin1String(CFxAutomationError::kFailed));
  // The three refused calls used the same file name, so one check covers them all.
  EXPECT_FALSE(QFileInfo::exists(refused));
  OdSecurityParams stored;
  EXPECT_FALSE(second.database->securityParams(stored));

  manager.active = &first;
  const QString saved = dir.filePath(QStringLiteral("saved.dxf"));
  // The result is kept and checked after the record, so a failing save still shows whether the
  // properties had been taken over.
  const QString error = saveAs(saved, QVariant::fromValue(QDBusObjectPath(params.Path())));
  ASSERT_TRUE(second.database->securityParams(stored));
  EXPECT_EQ(stored.nFlags, given.nFlags);
  EXPECT_EQ(stored.password, given.password);
  EXPECT_EQ(stored.nProvType, given.nProvType);
  EXPECT_EQ(stored.provName, given.provName);
  EXPECT_EQ(stored.nAlgId, given.nAlgId);
  EXPECT_EQ(stored.nKeyLength, given.nKeyLength);
  EXPECT_EQ(stored.sCertSubject, given.sCertSubject);
  EXPECT_EQ(stored.sCertIssuer, given.sCertIssuer);
  EXPECT_EQ(stored.sCertSerialNum, given.sCertSerialNum);
  EXPECT_EQ(stored.sComment, given.sComment);
  EXPECT_EQ(stored.sTimeServer, given.sTimeServer);
  EXPECT_EQ(error, QString());
  EXPECT_TRUE(QFileInfo::exists(saved));
  document.SetDocument(nullptr);
}

} // namespace
