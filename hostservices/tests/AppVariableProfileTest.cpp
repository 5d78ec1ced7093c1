// Loading the application variables from a profile's settings store and saving them back.
#include "CFxSettingsImpl.h"
#include "HostServicesFixture.h"
#include "OdError.h"
#include "OneTextTranslator.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <limits>

namespace
{
// The group that holds the variables and the first-run flag. The tests write raw values here to
// play a user's profile; the template preferences sit in a group of their own.
const QString kGroup = QStringLiteral("variables");

// Gives a test a settings store on an XML file in its own temporary folder. A test seeds the store
// or sets variables through hs(), runs a load or a save against the store, then checks the
// getters, the stored keys and the load report.
class ProfileTest : public HostServicesTest
{
protected:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    // A failed ASSERT in SetUp skips the test body, so no test runs without a folder for its
    // store.
    ASSERT_TRUE(m_dir.isValid());
    m_store = openStore(QStringLiteral("profile.xml"));
  }

  // Opens the store on a file of the temporary folder, first writing one with an empty settings
  // element if the file does not exist. A second call with the same name leaves the file alone, so
  // the new store reads what an earlier one synced. The caller owns the store.
  std::unique_ptr<CFxSettingsImpl> openStore(const QString& fileName)
  {
    const QString path = m_dir.filePath(fileName);
    if (!QFile::exists(path)) {
      // The file object ends with this block, which flushes and closes the file before the store
      // opens it.
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings/>\n");
    }
    return std::make_unique<CFxSettingsImpl>(1, path, false);
  }

  // Declared before the store because members are destroyed in reverse order: the store goes while
  // its folder still exists.
  QTemporaryDir m_dir;
  std::unique_ptr<CFxSettingsImpl> m_store;
};
} // namespace

// LASTPROMPT takes its default at every load, even from a line not read yet.
TEST_F(ProfileTest, ALoadEmptiesTheLastPrompt)
{
  hs().SetLastPromptLine(QStringLiteral("Command: LINE"));
  hs().LoadRegistryVariables(m_store.get());
  EXPECT_EQ(hs().getLASTPROMPT().qstr(), QString());
}

TEST_F(ProfileTest, EmptyStoreGivesEveryDefault)
{
  // Both variables are moved off their defaults first (5 instead of 60, 1 instead of 37), so the
  // checks prove that the load writes the default for a missing key and does not just leave the
  // current value.
  hs().set3DMSENSITIVITY(5);
  hs().setOSMODE(1);
  hs().LoadRegistryVariables(m_store.get());
  EXPECT_EQ(hs().get3DMSENSITIVITY(), 60);
  EXPECT_EQ(hs().getAUTONEWNAME().qstr(), QStringLiteral("NONAME_"));
  EXPECT_DOUBLE_EQ(hs().getPANSCALE(), 0.5);
  EXPECT_EQ(hs().getOSMODE(), 37);
  EXPECT_DOUBLE_EQ(hs().getLWDISPSCALE(), 0.55);
  EXPECT_EQ(hs().getFONTALT().qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(hs().getMAXHATCHDENSITY(), 1000000u);
  EXPECT_EQ(hs().getFCTEMPLATE().qstr(), QStringLiteral("standard.dwt"));
  // A missing key is no refused value, so it adds nothing to the report.
  EXPECT_TRUE(hs().LoadReport().isEmpty());
}

// Out-of-range values: each variable takes its default, the load goes on to the end and
// reports each refused value.
TEST_F(ProfileTest, OutOfRangeValuesTakeTheDefaultAndAreReported)
{
  // The bad values come both as typed shorts and as text, so the range check is exercised for
  // either form of storage.
  m_store->SetVariant(kGroup, QStringLiteral("APERTURE"), QVariant::fromValue<short>(999));
  m_store->SetVariant(kGroup, QStringLiteral("POLYSIDES"), QVariant::fromValue<short>(0));
  m_store->SetString(kGroup, QStringLiteral("PICKBOX"), QStringLiteral("99"));
  m_store->SetString(kGroup, QStringLiteral("PICKSTYLE"), QStringLiteral("2"));
  m_store->SetString(kGroup, QStringLiteral("XFADECTL"), QStringLiteral("70"));
  m_store->SetVariant(kGroup, QStringLiteral("firstrun"), QVariant(1));
  // 24061 reads as a number without trouble, so it is the check for a known line weight that has
  // to refuse it.
  m_store->SetString(kGroup, QStringLiteral("LWDEFAULT"), QStringLiteral("24061"));
  m_store->SetString(kGroup, QStringLiteral("PROXYSHOW"), QStringLiteral("7"));

  hs().LoadRegistryVariables(m_store.get());

  EXPECT_EQ(hs().getAPERTURE(), 10);
  EXPECT_EQ(hs().getPOLYSIDES(), 4);
  EXPECT_EQ(hs().getPICKBOX(), 3);
  EXPECT_EQ(hs().getPICKSTYLE(), 2) << "the load went on after PICKBOX";
  EXPECT_EQ(hs().getXFADECTL(), 70);
  EXPECT_EQ(hs().getLWDEFAULT(), OdDb::kLnWt025);
  EXPECT_EQ(hs().getPROXYSHOW(), OdDb::kProxyShow);
  EXPECT_FALSE(m_store->Contains(kGroup, QStringLiteral("firstrun"))) << "the first-run step ran";
  const QString report = hs().LoadReport().join(QLatin1Char('\n'));
  // Five of the seven stored variables are refused: APERTURE 999, POLYSIDES 0, PICKBOX 99,
  // LWDEFAULT 24061 and PROXYSHOW 7. PICKSTYLE 2 and XFADECTL 70 are in range and must not be
  // reported.
  EXPECT_EQ(hs().LoadReport().size(), 5) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("LWDEFAULT")));
  EXPECT_TRUE(report.contains(QStringLiteral("PROXYSHOW")));
  EXPECT_TRUE(report.contains(QStringLiteral("APERTURE")));
  EXPECT_TRUE(report.contains(QStringLiteral("POLYSIDES")));
  EXPECT_TRUE(report.contains(QStringLiteral("PICKBOX")));
}

TEST_F(ProfileTest, ForcedVariablesIgnoreTheStore)
{
  // Both stored values differ from the fixed ones, so a load that read either key would show 99 or
  // 0 below.
  m_store->SetString(kGroup, QStringLiteral("ACADVER"), QStringLiteral("99"));
  m_store->SetVariant(kGroup, QStringLiteral("SCREENMODE"), QVariant::fromValue<short>(0));
  hs().LoadRegistryVariables(m_store.get());
  EXPECT_EQ(hs().getACADVER().qstr(), QStringLiteral("17.0"));
  EXPECT_EQ(hs().getSCREENMODE(), 3);
}

TEST_F(ProfileTest, StandardTextConversions)
{
  struct Row { const char* text; bool expected; };
  // The three true rows come first on purpose: a load that ignored "yes" and kept the previous
  // value would still return true there and fail. Text outside the accepted words means false, the
  // empty text included.
  for (const Row& r : {Row{"On", true}, Row{"1", true}, Row{"true", true}, Row{"yes", false},
                       Row{"false", false}, Row{"", false}, Row{"OFF", false}}) {
    m_store->SetString(kGroup, QStringLiteral("BLIPMODE"), QString::fromLatin1(r.text));
    hs().LoadRegistryVariables(m_store.get());
    EXPECT_EQ(hs().getBLIPMODE(), r.expected) << r.text;
  }
}

// A stored number that its variable's type cannot hold takes the default and is reported; it
// is never cut to its low bits, which may pass the variable's check (70000 is 4464 in 16 bits,
// 65541 is 5 and 2^32 + 20 is 20; 2^32 is no unsigned 32-bit value either). Infinity and NaN
// are no value of any real variable.
TEST_F(ProfileTest, NumbersTheVariableCannotHoldTakeTheDefault)
{
  // The two non-finite values arrive by different ways, infinity as a double and NaN as text, and
  // both must be refused.
  m_store->SetVariant(kGroup, QStringLiteral("ZINSCALE"), QVariant(std::numeric_limits<double>::infinity()));
  m_store->SetString(kGroup, QStringLiteral("R12SaveDeviation"), QStringLiteral("nan"));
  m_store->SetString(kGroup, QStringLiteral("MAXHATCHDENSITY"), QStringLiteral("4294967296"));
  m_store->SetString(kGroup, QStringLiteral("OSMODE"), QStringLiteral("70000"));
  m_store->SetString(kGroup, QStringLiteral("PICKBOX"), QStringLiteral("65541"));
  m_store->SetVariant(kGroup, QStringLiteral("APERTURE"), QVariant(65541));
  m_store->SetVariant(kGroup, QStringLiteral("SAVETIME"), QVariant(qlonglong(4294967316LL)));
  m_store->SetString(kGroup, QStringLiteral("GRIPSIZE"), QStringLiteral("abc"));
  hs().LoadRegistryVariables(m_store.get());
  EXPECT_EQ(hs().getOSMODE(), 37);
  EXPECT_EQ(hs().getPICKBOX(), 3);
  EXPECT_EQ(hs().getAPERTURE(), 10);
  EXPECT_EQ(hs().getSAVETIME(), 10);
  EXPECT_EQ(hs().getGRIPSIZE(), 5) << "text that is no number reads 0, which GRIPSIZE refuses";
  // Exact comparison is sound here, since 0.5 and 0.0 have exact binary forms and the default is
  // assigned, not computed.
  EXPECT_EQ(hs().getZINSCALE(), 0.5);
  EXPECT_EQ(hs().getR12SaveDeviation(), 0.0);
  EXPECT_EQ(hs().getMAXHATCHDENSITY(), 1000000u);
  const QString report = hs().LoadReport().join(QLatin1Char('\n'));
  // Each of the eight values stored above is refused, so the report has one entry for each.
  EXPECT_EQ(hs().LoadReport().size(), 8) << report.toStdString();
  // The report has to quote the number as it was stored, not its cut form such as 4464 for 70000.
  for (const char* shown : {"70000", "65541", "4294967316"})
    EXPECT_TRUE(report.contains(QLatin1String(shown))) << shown;
}

TEST_F(ProfileTest, SaveWritesEveryPersistentVariableAndLoadRestoresIt)
{
  // The values sit on edges where a wrong intermediate type shows: 0x80000000 is one above the
  // largest signed 32-bit number, and 0xFFFFFFFF would turn into -1 in one.
  hs().setMAXHATCHDENSITY(0x80000000u);
  hs().setPREVIEW_WIDTH(0xFFFFFFFFu);
  // Chinese, accented Latin, Cyrillic and Greek together cannot pass through any single 8-bit code
  // page, so the texts survive only if the file keeps Unicode.
  hs().setFONTALT(OdString(QStringLiteral("\u4e2d\u6587 \u00e9t\u00e9.shx")));
  hs().setLOCALROOTPREFIX(OdString(QStringLiteral("/tmp/\u0420\u0443\u0441")));
  hs().setAUTONEWNAME(OdString(QStringLiteral("\u0394\u03b9\u03ac")));
  hs().setEXPERT(3);
  hs().setCDEFAULTCOLOR(16777215);
  hs().setLWDEFAULT(OdDb::kLnWtByLwDefault);
  // 0.1 has no exact binary form and this variable is stored as text, so enough digits must be
  // written. 1e-7 would become zero in a format with six decimals.
  hs().setLWDISPSCALE(0.1);
  hs().setPANSCALE(1e-7);
  hs().SaveRegistryVariables(m_store.get());

  // 319 persistent variables and EXPERT.
  EXPECT_EQ(m_store->GetKeys(kGroup).size(), 320);
  // ACADVER is forced at load whatever the store holds, and the save leaves it out.
  EXPECT_FALSE(m_store->Contains(kGroup, QStringLiteral("ACADVER")));
  EXPECT_TRUE(m_store->Contains(kGroup, QStringLiteral("LASTOPENFOLDER")));
  EXPECT_TRUE(m_store->Contains(kGroup, QStringLiteral("EXPERT")));
  // The second store reads the file, not this object's memory, so the values must be on disk
  // before it is opened.
  ASSERT_TRUE(m_store->Sync());

  // A fresh object reading the file back.
  m_hs.reset();
  // The old object was released first; assignment alone would build the new one while the old
  // still lived. The new one has none of the values set above, so what the getters return has to
  // come from the file.
  m_hs = std::make_unique<OdStaticRxObject<CFxHostAppServicesImpl>>();
  auto reread = openStore(QStringLiteral("profile.xml"));
  hs().LoadRegistryVariables(reread.get());
  EXPECT_EQ(hs().getMAXHATCHDENSITY(), 0x80000000u);
  EXPECT_EQ(hs().getPREVIEW_WIDTH(), 0xFFFFFFFFu);
  EXPECT_EQ(hs().getFONTALT().qstr(), QStringLiteral("\u4e2d\u6587 \u00e9t\u00e9.shx"));
  EXPECT_EQ(hs().getLOCALROOTPREFIX().qstr(), QStringLiteral("/tmp/\u0420\u0443\u0441"));
  EXPECT_EQ(hs().getAUTONEWNAME().qstr(), QStringLiteral("\u0394\u03b9\u03ac"));
  EXPECT_EQ(hs().getEXPERT(), 3);
  EXPECT_EQ(hs().getCDEFAULTCOLOR(), 16777215);
  EXPECT_EQ(hs().getLWDEFAULT(), OdDb::kLnWtByLwDefault);
  EXPECT_DOUBLE_EQ(hs().getLWDISPSCALE(), 0.1);
  EXPECT_DOUBLE_EQ(hs().getPANSCALE(), 1e-7);
  EXPECT_TRUE(hs().LoadReport().isEmpty()) << hs().LoadReport().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProfileTest, SavingTwiceChangesNothingAndLeavesForeignKeys)
{
  // Put in before the first save, so both saves have the chance to drop a key that belongs to no
  // variable.
  m_store->SetString(kGroup, QStringLiteral("SOMEOTHERVERSIONKEY"), QStringLiteral("kept"));
  hs().SaveRegistryVariables(m_store.get());
  const auto first = m_store->AllValues();
  hs().SaveRegistryVariables(m_store.get());
  EXPECT_EQ(m_store->AllValues(), first);
  EXPECT_EQ(m_store->GetString(kGroup, QStringLiteral("SOMEOTHERVERSIONKEY")), QStringLiteral("kept"));
}

TEST_F(ProfileTest, FirstRunChoosesTheTemplateOnce)
{
  m_store->SetVariant(kGroup, QStringLiteral("firstrun"), QVariant(1));
  m_store->SetString(QStringLiteral("preferences_opensave"), QStringLiteral("metrictemplate"), QStringLiteral("m.dwt"));
  m_store->SetString(QStringLiteral("preferences_opensave"), QStringLiteral("imperialtemplate"), QStringLiteral("i.dwt"));
  hs().LoadRegistryVariables(m_store.get());
  // The expected template follows the machine's own locale, so one run checks one branch. Only the
  // US system counts as imperial; the UK one expects the metric template.
  const bool imperial = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
  EXPECT_EQ(hs().getFCTEMPLATE().qstr(), imperial ? QStringLiteral("i.dwt") : QStringLiteral("m.dwt"));
  EXPECT_FALSE(m_store->Contains(kGroup, QStringLiteral("firstrun")));
  // The first load removed the flag, so the second must take the stored name and not choose a
  // template again.
  m_store->SetString(kGroup, QStringLiteral("FCTEMPLATE"), QStringLiteral("mine.dwt"));
  hs().LoadRegistryVariables(m_store.get());
  EXPECT_EQ(hs().getFCTEMPLATE().qstr(), QStringLiteral("mine.dwt"));
}

// The command line's prompt reads "Command: " in a fresh profile, in the user's language; a
// text the user stored, an empty one too, is kept.
TEST_F(ProfileTest, ThePromptWordIsCommandUntilTheUserSetsOne)
{
  EXPECT_EQ(hs().getCMDLNTEXT().qstr(), QStringLiteral("Command"));
  // Moves the variable off the default, so the next check shows that the load puts it back.
  hs().setCMDLNTEXT(OdString(QStringLiteral("Other")));
  hs().LoadRegistryVariables(m_store.get());
  EXPECT_EQ(hs().getCMDLNTEXT().qstr(), QStringLiteral("Command"));
  {
    OneTextTranslator german("CFxHostAppServices", "Command", QStringLiteral("Befehl"));
    QCoreApplication::installTranslator(&german);
    // The word is translated during the load, so the translator must be installed by now. The
    // check after its removal shows that the variable keeps the text it got and does not look it
    // up again.
    hs().LoadRegistryVariables(m_store.get());
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(hs().getCMDLNTEXT().qstr(), QStringLiteral("Befehl"));
  }
  // An empty stored text differs from a missing key: it is the user's choice and must not bring
  // "Command" back.
  for (const QString& stored : {QString(), QStringLiteral("Draw")}) {
    m_store->SetString(kGroup, QStringLiteral("CMDLNTEXT"), stored);
    hs().LoadRegistryVariables(m_store.get());
    EXPECT_EQ(hs().getCMDLNTEXT().qstr(), stored);
  }
}

TEST_F(ProfileTest, OwnValueThatDoesNotConvertReadsAsZero)
{
  // This variable accepts 0, so the zero read from "abc" stays. GRIPSIZE reads the same text as 0
  // too, but refuses it and falls back to 5.
  m_store->SetString(kGroup, QStringLiteral("CMDINPUTHISTORYMAX"), QStringLiteral("abc"));
  hs().LoadRegistryVariables(m_store.get());
  EXPECT_EQ(hs().getCMDINPUTHISTORYMAX(), 0);
}

// The save writes each value in its own type: the program's own numbers and flags as short,
// long, double or bool; a standard variable as its result buffer has it, in its own type when
// the buffer is of an integer type, else as the buffer's text (the reals and the texts).
// The types survive the profile's file.
TEST_F(ProfileTest, SavedValuesKeepTheTypeTheirVariablesHave)
{
  // 0.3 must be saved as the short text "0.3", not as 0.29999999999999999, and still read back as
  // the same double.
  hs().setLWDISPSCALE(0.3);
  hs().SaveRegistryVariables(m_store.get());
  ASSERT_TRUE(m_store->Sync());
  auto reread = openStore(QStringLiteral("profile.xml"));
  struct Row { const char* key; int type; QVariant value; };
  const Row rows[] = {
      {"APERTURE", QMetaType::Short, QVariant::fromValue<short>(10)},
      {"SAVETIME", QMetaType::Long, QVariant::fromValue<long>(10)},
      {"PANSCALE", QMetaType::Double, QVariant(0.5)},
      {"AUTONEW", QMetaType::Bool, QVariant(true)},
      {"AUTONEWNAME", QMetaType::QString, QVariant(QStringLiteral("NONAME_"))},
      {"PICKBOX", QMetaType::Short, QVariant::fromValue<short>(3)},
      {"ATTREQ", QMetaType::Bool, QVariant(true)},
      {"PREVIEW_WIDTH", QMetaType::ULong, QVariant::fromValue<unsigned long>(180)},
      {"LWDEFAULT", QMetaType::Int, QVariant(25)},
      {"PROXYSHOW", QMetaType::Int, QVariant(1)},
      {"LWDISPSCALE", QMetaType::QString, QVariant(QStringLiteral("0.3"))},
      {"R12SaveDeviation", QMetaType::QString, QVariant(QStringLiteral("0"))},
      {"FONTALT", QMetaType::QString, QVariant(QStringLiteral("simplex.shx"))},
  };
  for (const Row& r : rows) {
    const QVariant stored = reread->GetVariant(kGroup, QString::fromLatin1(r.key));
    // The type is checked apart from the value because QVariant compares numbers across types: a
    // short 10 equals an int 10.
    EXPECT_EQ(stored.metaType().id(), r.type) << r.key << " is " << stored.typeName();
    EXPECT_EQ(stored, r.value) << r.key;
  }
  // Moves the variable away from the stored value, so the last check proves that the text was read
  // back.
  hs().setLWDISPSCALE(0.55);
  hs().LoadRegistryVariables(reread.get());
  EXPECT_DOUBLE_EQ(hs().getLWDISPSCALE(), 0.3);
}

// The standard enumerations read text that is no number as 0, as the other standard numbers do.
TEST_F(ProfileTest, StandardEnumerationsReadTextThatIsNoNumberAsZero)
{
  // Zero is a valid member of both enumerations, so the unreadable text passes the check and is
  // not reported, unlike the number 24061 in the range test.
  m_store->SetString(kGroup, QStringLiteral("LWDEFAULT"), QStringLiteral("thin"));
  m_store->SetString(kGroup, QStringLiteral("PROXYSHOW"), QStringLiteral("box"));
  hs().LoadRegistryVariables(m_store.get());
  EXPECT_EQ(hs().getLWDEFAULT(), OdDb::kLnWt000);
  EXPECT_EQ(hs().getPROXYSHOW(), OdDb::kProxyNotShow);
  EXPECT_TRUE(hs().LoadReport().isEmpty());
}

// The open/save options keep their template keys empty until a template is picked: an empty
// key leaves the built-in template for the first run.
TEST_F(ProfileTest, FirstRunKeepsTheBuiltInTemplateForAnEmptyTemplateKey)
{
  m_store->SetVariant(kGroup, QStringLiteral("firstrun"), QVariant(1));
  m_store->SetString(QStringLiteral("preferences_opensave"), QStringLiteral("MetricTemplate"), QString());
  // A single blank is expected to count as empty, just like the empty metric key. The built-in
  // names differ by measurement system: standard.dwt for imperial, standardiso.dwt for metric.
  m_store->SetString(QStringLiteral("preferences_opensave"), QStringLiteral("ImperialTemplate"), QStringLiteral(" "));
  hs().LoadRegistryVariables(m_store.get());
  const bool imperial = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
  EXPECT_EQ(hs().getFCTEMPLATE().qstr(), imperial ? QStringLiteral("standard.dwt") : QStringLiteral("standardiso.dwt"));
}
