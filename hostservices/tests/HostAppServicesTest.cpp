// The host-services object around the variables: construction, progress meter, names,
// warnings, computed variables and font substitution.
#include "HostServicesFixture.h"
#include "CFxMainFrame.h"
#include "CFxSystemServicesFake.h"
#include <QWidget>
#include "CFxDocumentManager.h"
#include "CFxDocument.h"
#include "CFxUI.h"
#include "CFxResources.h"
#include "CFxDatabaseImpl.h"
#include "CFxUndoControllerImpl.h"
#include "OdError.h"
#include "OdErrorContext.h"
#include "OdDbDatabase.h"

#include <QLocale>
#include <cmath>

// Exercises CFxHostAppServicesImpl through its getters, setters and virtuals, comparing what the
// program sees with what the engine's base class sees. Tests on the HostServicesTest fixture get a
// new object each, so a variable set in one test does not carry into the next, while the engine
// itself is started once and stays up. Tests that need a window or a drawing put a
// CFxSystemServicesFake in the global slot and must put the earlier pointer back before they end.
// The warnings test reads a list kept in the engine's system services, which outlives single tests
// and so has to be cleared first.
TEST(HostAppServicesConstruction, EveryVariableHoldsItsDefaultAtOnce)
{
  // There is no fixture here, so the test starts the engine itself; the call does nothing if an
  // earlier test already did.
  vxEnsureHatchPatternClass();
  OdStaticRxObject<CFxHostAppServicesImpl> hs;
  EXPECT_EQ(hs.getAPERTURE(), 10);
  EXPECT_EQ(hs.getDEBUGMODE(), 8192);
  EXPECT_EQ(hs.getPICKBOX(), 3);
  // The engine base's copy agrees with the member.
  EXPECT_EQ(hs.OdDbHostAppServices::getPICKBOX(), 3);
  EXPECT_EQ(hs.getINIFILENAME().qstr(), QStringLiteral("APPLICATION.INI"));
}

TEST_F(HostServicesTest, StandardSetterKeepsTheBaseCopy)
{
  hs().setPICKBOX(7);
  EXPECT_EQ(hs().OdDbHostAppServices::getPICKBOX(), 7);
  // The check has to run before anything is written: a 51 that reached the base copy first would
  // show in the next line instead of 7.
  EXPECT_THROW(hs().setPICKBOX(51), OdError_InvalidSysvarValue);
  EXPECT_EQ(hs().OdDbHostAppServices::getPICKBOX(), 7);
  // The engine reaches the program's value through its own virtual.
  OdDbHostAppServices& engineView = hs();
  // The call is unqualified, so it is dispatched to the program's override, whereas the qualified
  // calls above read the base's own copy.
  EXPECT_EQ(engineView.getPICKBOX(), 7);
}

TEST_F(HostServicesTest, EqualValueIsAcceptedBeforeTheCheck)
{
  // DTTOOLAREA takes only 0: setting the 0 it holds is fine, 1 is refused.
  EXPECT_NO_THROW(hs().setDTTOOLAREA(0));
  EXPECT_THROW(hs().setDTTOOLAREA(1), OdError_InvalidSysvarValue);
  EXPECT_EQ(hs().getDTTOOLAREA(), 0);
}

TEST_F(HostServicesTest, StringGetterReturnsACopy)
{
  OdString s = hs().getAUTONEWNAME();
  s = OdString(s.qstr() + QStringLiteral("changed"));
  EXPECT_EQ(hs().getAUTONEWNAME().qstr(), QStringLiteral("NONAME_"));
}

TEST_F(HostServicesTest, ProgressMeterIsOneObject)
{
  OdDbHostAppProgressMeter* a = hs().newProgressMeter();
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(a, hs().newProgressMeter());
  // The two releases match the two requests above, and the meter must outlive them: the next
  // request has to give the same pointer.
  hs().releaseProgressMeter(a);
  hs().releaseProgressMeter(a);
  EXPECT_EQ(a, hs().newProgressMeter());
}

TEST_F(HostServicesTest, NamesAndVersion)
{
  // The display name and the maker of the resources, whatever Qt's application is called.
  const CFxResources resources;
  EXPECT_EQ(hs().program().qstr(), resources.getProgramNamePretty().toQString());
  EXPECT_EQ(hs().companyName().qstr(), resources.getManufacturer().toQString());
  EXPECT_EQ(hs().program().qstr(), hs().product().qstr());
  EXPECT_EQ(hs().getPRODUCT().qstr(), resources.getProgramNamePretty().toQString());
  EXPECT_EQ(hs().getPRODUCT().qstr(), hs().getPROGRAM().qstr());
  // The qualified call bypasses any override, so the expected text comes from the engine and need
  // not be written out here.
  EXPECT_EQ(hs().versionString().qstr(), hs().OdDbHostAppServices2::versionString().qstr());
  EXPECT_EQ(hs().releaseMajorVersion(), hs().OdDbHostAppServices2::releaseMajorVersion());
}

TEST_F(HostServicesTest, HatchPatternManagerIsKept)
{
  OdHatchPatternManager* m = hs().patternManager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m, hs().patternManager());
  EXPECT_EQ(m->applicationService(), &hs());
}

TEST_F(HostServicesTest, AFileNameIsOpenedThroughTheSystemServicesWhoseErrorReachesTheCaller)
{
  // The test system services open no file: their error comes through unchanged.
  try {
    hs().readFile(OdString(u"a.dwg"));
    FAIL() << "readFile returned";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
  }
  // A null argument gives a null result, not an exception.
  EXPECT_TRUE(hs().recoverFile(nullptr).isNull());
}

TEST_F(HostServicesTest, DrawingsGetTheProgramsDatabaseClassAndUndoStore)
{
  // Declared first so that it is destroyed last: its destructor unregisters the classes it
  // registered, and no undo store may be alive by then.
  ProgramDrawingClasses classes;
  // Held until the end of the test, so the second store cannot reuse this one's address and
  // compare equal by accident.
  OdDbUndoControllerPtr controller = hs().MakeUndoController();
  EXPECT_FALSE(controller.isNull());
  // The null test is repeated because a failed EXPECT does not stop the test, and the pointer
  // would then be used.
  EXPECT_TRUE(!controller.isNull() && controller->isKindOf(CFxUndoControllerImpl::desc()));
  // A second drawing gets a store of its own.
  EXPECT_NE(hs().MakeUndoController().get(), controller.get());
  EXPECT_EQ(hs().databaseClass(), CFxDatabaseImpl::desc());
  controller.release();
}

// ---- computed variables and setters with side effects ---------------------------------------

TEST_F(HostServicesTest, UnderlayOsnapFollowsTheThreeFlags)
{
  hs().setUOSNAP(1);
  EXPECT_TRUE(hs().getPDFOSNAP() && hs().getDWFOSNAP() && hs().getDGNOSNAP());
  EXPECT_EQ(hs().getUOSNAP(), 1);
  hs().setUOSNAP(0);
  EXPECT_FALSE(hs().getPDFOSNAP() || hs().getDWFOSNAP() || hs().getDGNOSNAP());
  EXPECT_EQ(hs().getUOSNAP(), 0);
  hs().setDWFOSNAP(true);
  // With only some of the three flags on, the getter gives 2; here DWFOSNAP is on and the other
  // two were cleared by the 0.
  EXPECT_EQ(hs().getUOSNAP(), 2);
  hs().setUOSNAP(0);  // the stored value is already 0: the three are set all the same
  EXPECT_FALSE(hs().getDWFOSNAP());
  try {
    // The 2 is only ever an answer: the getter gave it above for a mixed state, but it says
    // nothing about which flags to set, so the setter refuses it.
    hs().setUOSNAP(2);
    FAIL();
  } catch (const OdError_InvalidSysvarValue& e) {
    EXPECT_EQ(e.name().qstr(), QStringLiteral("UOSNAP"));
  }
}

TEST_F(HostServicesTest, OsnapHatchAndOsoptions)
{
  // OSNAPHATCH is the lowest bit of OSOPTIONS turned round: 0 and 2 have the bit clear and read as
  // 1, while 1 and 3 have it set and read as 0.
  for (short o : {0, 1, 2, 3}) {
    hs().setOSOPTIONS(o);
    EXPECT_EQ(hs().getOSNAPHATCH(), (o == 0 || o == 2) ? 1 : 0) << o;
  }
  // The loop left OSOPTIONS at 3. Switching hatch snapping on clears only the lowest bit, so 3
  // becomes 2 and the other bit survives.
  hs().setOSNAPHATCH(1);
  EXPECT_EQ(hs().getOSNAPHATCH(), 1);
  EXPECT_EQ(hs().getOSOPTIONS(), 2);
  hs().setOSNAPHATCH(0);
  EXPECT_EQ(hs().getOSNAPHATCH(), 0);
  EXPECT_THROW(hs().setOSNAPHATCH(2), OdError_InvalidSysvarValue);
}

TEST_F(HostServicesTest, SelectBoxIsPickbox)
{
  hs().setSELECTBOX(5);
  EXPECT_EQ(hs().getPICKBOX(), 5);
  hs().setPICKBOX(9);
  EXPECT_EQ(hs().getSELECTBOX(), 9);
  // Refused by PICKBOX, also a number whose low 16 bits would be a valid PICKBOX.
  for (const OdInt32 refused : {60, 65541, -65531}) {
    try {
      // 65541 is 65536 + 5 and -65531 is -65536 + 5, so either one cut to 16 bits becomes 5, which
      // PICKBOX accepts. The range therefore has to be judged on the full number, before any
      // narrowing.
      hs().setSELECTBOX(refused);
      // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining numbers are still
      // tried.
      ADD_FAILURE() << refused << " was taken";
    } catch (const OdError_InvalidSysvarValue& e) {
      EXPECT_EQ(e.name().qstr(), QStringLiteral("PICKBOX"));
    }
    EXPECT_EQ(hs().getPICKBOX(), 9) << refused;
  }
}

TEST_F(HostServicesTest, WithoutADrawingDimfitAndScreensizeUseTheStoredValueAndRefuseASet)
{
  // The getter falls back to the stored 3, while the setter throws for 2 just as it does for 6.
  EXPECT_EQ(hs().getDIMFIT(), 3);
  EXPECT_THROW(hs().setDIMFIT(2), OdError_InvalidSysvarValue);
  EXPECT_THROW(hs().setDIMFIT(6), OdError_InvalidSysvarValue);
  EXPECT_EQ(hs().getSCREENSIZE().x, 0.0);
  EXPECT_THROW(hs().setSCREENSIZE(OdGePoint2d(800.0, 600.0)), OdError_InvalidSysvarValue);
  // Variables that describe an open drawing still answer without one, with -1, an empty name or 0,
  // and do not throw.
  EXPECT_EQ(hs().getACTDB(), -1);
  EXPECT_THROW(hs().setACTDB(1), OdError_InvalidSysvarValue);
  EXPECT_TRUE(hs().getREFEDITNAME().isEmpty());
  EXPECT_EQ(hs().getVPMAXIMIZEDSTATE(), 0);
  EXPECT_EQ(hs().getACTRECORDERSTATE(), 0);
}

namespace {
// A main window and customisation whose command window, palette and clean screen a test sets.
struct StateFrame : CFxMainFrame
{
  bool commandWindowShown = false;
  short paletteState = 0;
  QWidget* GetMainWindow() override { return nullptr; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  // Visibility comes back through the pointer, which must not be null. The returned number is the
  // same whether the window is shown or hidden, so getCLISTATE has to look at the structure.
  int GetCommandWindowState(CommandWindowState* state) override
  {
    state->commandWindowVisible = commandWindowShown;
    return 5100;
  }
  short GetPropertiesPaletteState() override { return paletteState; }
};
struct StateUI : CFxUI
{
  bool cleanScreen = false;
  bool IsWindowGeometryEmpty() const override { return true; }
  bool IsCleanScreen() const override { return cleanScreen; }
};
} // namespace

TEST_F(HostServicesTest, WindowStateVariablesReadTheWindowAsItIsNow)
{
  // Without a main window or customisation, every state is off.
  EXPECT_EQ(hs().getCLISTATE(), 0);
  EXPECT_EQ(hs().getOPMSTATE(), 0);
  EXPECT_EQ(hs().getCLEANSCREENSTATE(), 0);

  CFxSystemServicesFake fake;
  StateFrame frame;
  StateUI ui;
  fake.frame = &frame;
  fake.ui = &ui;
  // Only EXPECT checks may stand between here and the restore: a failing ASSERT would return early
  // and leave the global pointer on a fake that lives on this stack.
  CFxSystemServices* before = GetFxSystemServices();
  SetFxSystemServices(&fake);
  struct Row { bool commandWindow; short palette; bool clean; };
  // All three values flip between the first row and the second, so a getter that kept its first
  // answer fails at once. The palette is on once with the command window shown and once with it
  // hidden.
  for (const Row r : {Row{true, 0, false}, Row{false, 1, true}, Row{true, 1, false}, Row{false, 0, true}}) {
    frame.commandWindowShown = r.commandWindow;
    frame.paletteState = r.palette;
    ui.cleanScreen = r.clean;
    EXPECT_EQ(hs().getCLISTATE(), r.commandWindow ? 1 : 0);
    EXPECT_EQ(hs().getOPMSTATE(), r.palette);
    EXPECT_EQ(hs().getCLEANSCREENSTATE(), r.clean ? 1 : 0);
  }
  SetFxSystemServices(before);
}

// SCREENSIZE is the size in pixels of the active drawing's view, as it is now.
TEST_F(HostServicesTest, ScreensizeIsTheActiveViewsSizeInPixels)
{
  class ViewDocument : public CFxDocument
  {
  public:
    CFxDatabase* GetFxDatabase() override { return nullptr; }
    CFxInputPointManager* GetInputPointManager() override { return nullptr; }
    QWidget* GetDocumentWindow() override { return nullptr; }
    QWidget* GetViewWidget() override { return &view; }
    QWidget view;
  } document;
  class OneDocument : public CFxDocumentManager
  {
  public:
    CFxDocument* GetActiveDocument() override { return active; }
    CFxDocument* active = nullptr;
  } documents;
  CFxSystemServicesFake fake;
  fake.documents = &documents;
  CFxSystemServices* before = GetFxSystemServices();
  SetFxSystemServices(&fake);
  // The manager exists but its active document is still null, which must lead to the stored value
  // and not to a use of the null pointer.
  const double stored = hs().getSCREENSIZE().x;
  EXPECT_EQ(hs().getSCREENSIZE().x, stored) << "without a document the stored value";
  documents.active = &document;
  document.view.resize(640, 480);
  EXPECT_EQ(hs().getSCREENSIZE().x, 640.0);
  EXPECT_EQ(hs().getSCREENSIZE().y, 480.0);
  // The width grows and the height shrinks, so neither a remembered size nor a largest size seen
  // so far would pass.
  document.view.resize(1000, 300);
  EXPECT_EQ(hs().getSCREENSIZE().x, 1000.0);
  EXPECT_EQ(hs().getSCREENSIZE().y, 300.0);
  SetFxSystemServices(before);
}

TEST(CurrentDate, ComputedArithmetically)
{
  // 2026-12-12 04:05:06.050 -> 20261212.04050605
  const double v = CFxHostAppServicesImpl::DateAsNumber(2026, 12, 12, 4, 5, 6, 50);
  // The date is the whole part, 2026 * 10000 + 12 * 100 + 12 = 20261212, and the time is the
  // fraction in pairs of digits: 04, 05, 06, then 05 for 50 ms in hundredths of a second. The
  // tolerance of 1e-8 is one such hundredth; doubles of this size lie about 3.7e-9 apart, so it
  // cannot be much tighter.
  EXPECT_NEAR(v, 20261212.04050605, 1e-8);
  // The last hundredth of a day has the fraction .23595999 and midnight has none, so order across
  // days rests on the whole part going up by one.
  EXPECT_LT(CFxHostAppServicesImpl::DateAsNumber(2026, 12, 12, 23, 59, 59, 990),
            CFxHostAppServicesImpl::DateAsNumber(2026, 12, 13, 0, 0, 0, 0));
  // These differ by 1e-8, only a few steps of a double at this size, and must still compare in
  // order.
  EXPECT_LT(CFxHostAppServicesImpl::DateAsNumber(2026, 12, 12, 4, 5, 6, 40),
            CFxHostAppServicesImpl::DateAsNumber(2026, 12, 12, 4, 5, 6, 50));
}

TEST_F(HostServicesTest, CurrentDateIndependentOfTheLocale)
{
  const QLocale saved;
  // German writes a decimal comma, so a date built as text and read back by the default locale
  // would lose its fraction or fail to parse.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const double v = hs().getCDATE();
  // The default locale is shared by the whole process, so it is put back straight after the one
  // call that needs the change.
  QLocale::setDefault(saved);
  EXPECT_GE(v - std::floor(v), 0.0);
  EXPECT_GT(v, 20000101.0);
  // Hours end at 23, so even the last moment of the year 9999, 99991231.23595999, stays below this
  // bound.
  EXPECT_LT(v, 99991231.24);
}

// ---- fonts -----------------------------------------------------------------------------------

TEST_F(HostServicesTest, GdtIsNeverSubstituted)
{
  EXPECT_TRUE(hs().getSubstituteFont(OdString(u"gdt.shx"), kFontTypeShx).isEmpty());
  CFxString found;
  // The lookup answers false even after the request above, whereas for a missing font it answers
  // true with an empty name.
  EXPECT_FALSE(hs().LookupFontSubstitution(CFxString("GDT.SHX"), found, false));
}

TEST_F(HostServicesTest, RecordedSubstitutionAnswersAnyCase)
{
  // Recording also returns the substitute, so a caller can record and answer in one step.
  EXPECT_EQ(hs().RecordFontSubstitution(CFxString("romans.shx"), CFxString("simplex.shx")).qstr(),
            QStringLiteral("simplex.shx"));
  CFxString found;
  ASSERT_TRUE(hs().LookupFontSubstitution(CFxString("ROMANS.shx"), found, false));
  EXPECT_EQ(found.toQString(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(hs().getPreferableFont(OdString(u"Romans.SHX"), kFontTypeShx).qstr(),
            QStringLiteral("simplex.shx"));
}

TEST_F(HostServicesTest, MissingFontWithoutAlternateIsRecordedEmptyOnce)
{
  hs().setBIGFONTALT(OdString());
  EXPECT_TRUE(hs().getSubstituteFont(OdString(u"nosuchbig.shx"), kFontTypeBig).isEmpty());
  // Starts non-empty so that a lookup which leaves its argument untouched is noticed.
  CFxString found(u"x");
  // True with an empty name means the font is already known to have no substitute; false would
  // mean that nothing is recorded for it.
  EXPECT_TRUE(hs().LookupFontSubstitution(CFxString("NOSUCHBIG.SHX"), found, false));
  EXPECT_TRUE(found.isEmpty());
}

TEST_F(HostServicesTest, PreferableTrueTypeWithoutEntryIsEmpty)
{
  EXPECT_TRUE(hs().getPreferableFont(OdString(u"Arial"), kFontTypeTrueType).isEmpty());
}

// ---- warnings ---------------------------------------------------------------------------------

TEST_F(HostServicesTest, OnlyTheEarlierAecObjectsErrorIsShown)
{
  // Messages are collected only by this class, and the engine keeps whichever system services it
  // was first started with, so the cast can fail.
  auto* services = dynamic_cast<VxTestSystemServices*>(odSystemServices());
  if (!services)
    GTEST_SKIP() << "the engine runs with other system services";
  struct Row { OdResult code; const char16_t* app; int number; bool shown; };
  // A message needs the application name, compared without regard to case, and the number 1
  // together: the right name with 2, or another name with 1, stays silent.
  const Row rows[] = {
    {eTxError, u"AecBase", 1, true},   {eTxError, u"AECBASE", 1, true},
    {eTxError, u"aecbase", 1, true},   {eTxError, u"AecBase", 2, false},
    {eTxError, u"AecArch", 1, false},  {eTxError, u"", 1, false},
  };
  for (const Row& r : rows) {
    // The list belongs to the one system services object of the run, so messages from earlier rows
    // or tests would be counted too.
    services->warnings.clear();
    OdSmartPtr<OdTxErrorContext> context = OdRxObjectImpl<OdTxErrorContext>::createObject();
    context->initTx(r.number, OdString(r.app));
    hs().warning(OdError(context.get()));
    EXPECT_EQ(services->warnings.size(), r.shown ? 1 : 0) << QString::fromUtf16(r.app).toStdString() << r.number;
    if (r.shown && !services->warnings.isEmpty())
      EXPECT_TRUE(services->warnings.first().startsWith(QStringLiteral("This drawing contains earlier version objects")));
  }
  services->warnings.clear();
  // An error object holding just a code carries no such context and is dropped, while the overload
  // taking the bare code, called below, does show its text.
  hs().warning(OdError(eInvalidInput));
  EXPECT_TRUE(services->warnings.isEmpty());

  // A warning with a result code shows the code's text.
  hs().warning(eInvalidInput);
  // ASSERT, because first() must not be called on an empty list.
  ASSERT_EQ(services->warnings.size(), 1);
  EXPECT_EQ(services->warnings.first(), hs().getErrorDescription(eInvalidInput).qstr());
}

// ---- what the settings use -------------------------------------------------------------------

TEST_F(HostServicesTest, RegisteredForTheSettingsWithTextAccess)
{
  // The cast gives the address of the CFxRegistryVariables part of the object, which is what the
  // registration holds.
  EXPECT_EQ(GetRegistryVariables(), static_cast<CFxRegistryVariables*>(&hs()));
  EXPECT_EQ(GetRegistryVariables()->GetText(QStringLiteral("FCTEMPLATE")), QStringLiteral("standard.dwt"));
  // The accented letter shows that the path passes through as Unicode, without being narrowed on
  // the way.
  GetRegistryVariables()->SetText(QStringLiteral("XLOADPATH"), QStringLiteral("/tmp/x\u00e9"));
  EXPECT_EQ(hs().getXLOADPATH().qstr(), QStringLiteral("/tmp/x\u00e9"));
  // Setting by name goes through the variable's own check, which refuses a folder that does not
  // exist.
  EXPECT_THROW(GetRegistryVariables()->SetText(QStringLiteral("SAVEFILEPATH"), QStringLiteral("/no/such/folder/vx")),
               OdError_InvalidSysvarValue);
  EXPECT_THROW(GetRegistryVariables()->SetText(QStringLiteral("NOSUCHVARIABLE"), QString()),
               OdError_InvalidSysvarValue);
  // APERTURE holds a number, so reading it as text gives an empty string, neither "10" nor an
  // exception.
  EXPECT_TRUE(GetRegistryVariables()->GetText(QStringLiteral("APERTURE")).isEmpty());
  EXPECT_EQ(GetRegistryVariables()->GetLanguage(), 0);
  // Destroying the object has to withdraw its registration, or the global pointer would dangle.
  // hs() must not be called after this, since it dereferences the pointer just emptied.
  m_hs.reset();
  EXPECT_EQ(GetRegistryVariables(), nullptr);
}
