// Variables computed from the current profile and the font answers that search the support
// files, with a service object whose profile and file search the test controls.
#include "CFxDlgFontStyle.h"
#include "CFxMainFrame.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxTTFDatabase.h"
#include "CFxSystemServicesFake.h"
#include "HostServicesFixture.h"
#include "VxFakeSystemFiles.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QTimer>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace
{
using FakeSystemFiles = VxFakeSystemFiles;

// Support files are looked for in one folder.
class SearchingServices : public CFxSystemServicesFake
{
public:
  CFxString FindSupportFile(const CFxString& fileName, bool, OdRxObject*, int kind) override
  {
    QString name = fileName.toQString();
    if (QFileInfo(name).suffix().isEmpty() && kind == 1)
      name += QStringLiteral(".shx");
    for (const QString& in : {folder, elsewhere}) {
      const QString path = QDir(in).filePath(QFileInfo(name).fileName());
      if (!in.isEmpty() && QFileInfo::exists(path))
        return CFxString(path);
    }
    return CFxString();
  }
  // The shape fonts of the font folders (kind 1) and the installed families (kind 2).
  std::vector<CFxString>& GetShxFontFiles(std::vector<CFxString>& result, int kind) override
  {
    result.clear();
    for (const QString& name : kind == 2 ? families : shapeFonts)
      result.emplace_back(name);
    return result;
  }
  QString folder;
  QString elsewhere;  // a further folder of the search, not a font or support folder
  QStringList shapeFonts, families;
};

class ProfileVariablesTest : public HostServicesTest
{
protected:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    profile.name = CFxString("Drafting \u00e9");
    profile.files = &files;
    manager.current = &profile;
    services.profiles = &manager;
    services.folder = dir.path();
    SetFxSystemServices(&services);
  }
  void TearDown() override { SetFxSystemServices(nullptr); }

  void touch(const QString& name)
  {
    // A compiled shape font's header, or a TrueType file's.
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(name.endsWith(QLatin1String(".shx")) ? QByteArray("AutoCAD-86 shapes 1.0\r\n\x1a") : QByteArray("\0\1\0\0font", 8));
  }

  QTemporaryDir dir;
  FakeSystemFiles files;
  VxFakeProfile profile;
  VxFakeProfileManager manager;
  SearchingServices services;
};
} // namespace

TEST_F(ProfileVariablesTest, DictionariesEditorAndFontMapAreTheProfilesFileLocations)
{
  hs().setDCTMAIN(OdString(u"/dict/main.dct"));
  EXPECT_EQ(files.GetMainDictionary().toQString(), QStringLiteral("/dict/main.dct"));
  EXPECT_EQ(hs().getDCTMAIN().qstr(), QStringLiteral("/dict/main.dct"));
  hs().setDCTCUST(OdString());
  EXPECT_TRUE(hs().getDCTCUST().isEmpty());
  hs().setMTEXTED(OdString(u"kate"));
  EXPECT_EQ(files.GetTextEditor().toQString(), QStringLiteral("kate"));
  hs().setFONTMAP(OdString(u"map.fmp"));
  EXPECT_EQ(hs().getFONTMAP().qstr(), QStringLiteral("map.fmp"));

  // Another profile answers with its own setting.
  FakeSystemFiles other;
  VxFakeProfile second;
  second.files = &other;
  manager.current = &second;
  EXPECT_TRUE(hs().getDCTMAIN().isEmpty());

  // A profile without file locations refuses, naming the variable.
  second.files = nullptr;
  try {
    hs().setDCTMAIN(OdString(u"x"));
    FAIL();
  } catch (const OdError_InvalidSysvarValue& e) {
    EXPECT_EQ(e.name().qstr(), QStringLiteral("DCTMAIN"));
  }
}

TEST_F(ProfileVariablesTest, TempPrefixEndsInOneSeparator)
{
  for (const char* stored : {"/tmp/work", "/tmp/work/", "/tmp/work//", "/tmp/work\\"}) {
    files.SetTempPath(CFxString(stored));
    EXPECT_EQ(hs().getTEMPPREFIX().qstr(), QStringLiteral("/tmp/work/")) << stored;
  }
  files.SetTempPath(CFxString());
  EXPECT_TRUE(hs().getTEMPPREFIX().isEmpty());
}

TEST_F(ProfileVariablesTest, AcadPrefixListsExistingFoldersOnly)
{
  QDir(dir.path()).mkdir(QStringLiteral("a"));
  QDir(dir.path()).mkdir(QStringLiteral("b"));
  const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
  files.SetSupportPaths({CFxString(a + QLatin1Char('/')), CFxString(dir.filePath(QStringLiteral("missing"))), CFxString(b)});
  files.SetDriversPaths({CFxString(a)});
  EXPECT_EQ(hs().getACADPREFIX().qstr(), a + QStringLiteral("/;") + b + QStringLiteral("/;") + a + QLatin1Char('/'));
  files.SetSupportPaths({});
  files.SetDriversPaths({CFxString(dir.filePath(QStringLiteral("missing")))});
  EXPECT_TRUE(hs().getACADPREFIX().isEmpty());
}

TEST_F(ProfileVariablesTest, CurrentProfileName)
{
  EXPECT_EQ(hs().getCPROFILE().qstr(), QStringLiteral("Drafting \u00e9"));
  manager.current = nullptr;
  EXPECT_TRUE(hs().getCPROFILE().isEmpty());
}

TEST_F(ProfileVariablesTest, MissingShxTakesTheAlternateOnceAndReportsIt)
{
  touch(QStringLiteral("simplex.shx"));
  hs().setFONTALT(OdString(u"simplex.shx"));
  EXPECT_EQ(hs().getSubstituteFont(OdString(u"romans.shx"), kFontTypeShx).qstr(), QStringLiteral("simplex.shx"));
  ASSERT_EQ(services.printed.size(), 1);
  EXPECT_TRUE(services.printed.first().contains(QStringLiteral("Substituting [simplex.shx] for [romans.shx]")));
  EXPECT_EQ(hs().getPreferableFont(OdString(u"ROMANS.SHX"), kFontTypeShx).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(services.printed.size(), 1);
}

TEST_F(ProfileVariablesTest, FoundShxIsAnsweredWithoutFolder)
{
  touch(QStringLiteral("txt.shx"));
  EXPECT_EQ(hs().getPreferableFont(OdString(u"/some/where/txt.shx"), kFontTypeShx).qstr(), QStringLiteral("txt.shx"));
  EXPECT_EQ(hs().getPreferableFont(OdString(u"txt"), kFontTypeShx).qstr(), QStringLiteral("txt.shx"));
}

TEST_F(ProfileVariablesTest, ShxRequestNamedTtfIsNotAnswered)
{
  touch(QStringLiteral("odd.ttf"));
  EXPECT_TRUE(hs().getPreferableFont(OdString(u"odd.ttf"), kFontTypeShx).isEmpty());
  CFxString found;
  EXPECT_FALSE(hs().LookupFontSubstitution(CFxString("odd.ttf"), found, false));
}

TEST_F(ProfileVariablesTest, AlternateOfTheWrongKindIsNotUsed)
{
  touch(QStringLiteral("big.ttf"));
  hs().setBIGFONTALT(OdString(u"big.ttf"));
  EXPECT_TRUE(hs().getSubstituteFont(OdString(u"chinese.shx"), kFontTypeBig).isEmpty());
  EXPECT_TRUE(services.printed.isEmpty());
}

TEST_F(ProfileVariablesTest, FontMapFileIsSearched)
{
  files.SetFontFileMap(CFxString("fonts.fmp"));
  // The fake search knows only the folder's files; the font map is not there.
  EXPECT_TRUE(hs().getFontMapFileName().isEmpty());
  files.SetFontFileMap(CFxString());
  EXPECT_TRUE(hs().getFontMapFileName().isEmpty());
}

TEST_F(ProfileVariablesTest, TrueTypeFileOfADescriptorComesFromTheInstalledStyles)
{
  CFxTTFDatabase table;
  table.addStyle(CFxTTFStyle(QStringLiteral("office.ttf"), QStringLiteral("Office Sans"),
                             dir.filePath(QStringLiteral("office.ttf")), 0));
  CFxTTFDatabase::setInstance(&table);
  const auto restore = qScopeGuard([] { CFxTTFDatabase::setInstance(nullptr); });
  hs().setFONTALT(OdString());

  // Named by its typeface alone, in any letter case.
  OdString file(u"stale");
  EXPECT_TRUE(hs().ttfFileNameByDescriptor(OdTtfDescriptor(OdString(u"office sans"), OdString()), file));
  EXPECT_EQ(file.qstr(), QStringLiteral("office.ttf"));
  EXPECT_TRUE(services.printed.isEmpty());
  // A typeface nobody has, with no alternate: true with no file.
  EXPECT_TRUE(hs().ttfFileNameByDescriptor(OdTtfDescriptor(OdString(u"No Such Face 7"), OdString()), file));
  EXPECT_TRUE(file.isEmpty());
}

namespace
{
class WindowFrame : public CFxMainFrame
{
public:
  QMainWindow window;
  QWidget* GetMainWindow() override { return &window; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  CFxStatusBar* GetStatusBar() override { return nullptr; }
};

// Answers each modal window that comes up while the test waits, in turn; counts them.
class ModalAnswers : public QObject
{
public:
  explicit ModalAnswers(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
  {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
      if (QWidget* modal = QApplication::activeModalWidget())
      {
        ++count;
        m_answer(modal);
      }
    });
    m_timer.start();
  }
  int count = 0;

private:
  std::function<void(QWidget*)> m_answer;
  QTimer m_timer;
};

void write(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
} // namespace

TEST_F(ProfileVariablesTest, AMissingFontWithoutAlternateIsAskedForOnceWhileTheWindowShows)
{
  touch(QStringLiteral("simplex.shx"));
  touch(QStringLiteral("arial.ttf"));
  write(dir.filePath(QStringLiteral("broken.shx")), "not a font");
  files.SetFontsPaths({CFxString(dir.path())});
  hs().setFONTALT(OdString());
  WindowFrame frame;
  services.frame = &frame;
  frame.window.show();

  QStringList offered;
  ModalAnswers chooseFirst([&](QWidget* modal) {
    auto* dialog = qobject_cast<CFxDlgFontStyle*>(modal);
    ASSERT_NE(dialog, nullptr);
    offered = dialog->OfferedFiles();
    dialog->accept();
  });
  EXPECT_EQ(hs().getSubstituteFont(OdString(u"romans.shx"), kFontTypeShx).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(chooseFirst.count, 1);
  // Only fonts of the kind asked for, and no file that merely has the suffix.
  EXPECT_EQ(offered, QStringList{dir.filePath(QStringLiteral("simplex.shx"))});
  ASSERT_EQ(services.printed.size(), 1);
  EXPECT_TRUE(services.printed.first().contains(QStringLiteral("Substituting [simplex.shx] for [romans.shx]")));
  // Asked again: the recorded answer, no dialog.
  EXPECT_EQ(hs().getPreferableFont(OdString(u"ROMANS.shx"), kFontTypeShx).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(chooseFirst.count, 1);
}

TEST_F(ProfileVariablesTest, ACancelledOrHiddenFontQuestionRecordsNoSubstitute)
{
  touch(QStringLiteral("simplex.shx"));
  files.SetFontsPaths({CFxString(dir.path())});
  hs().setBIGFONTALT(OdString());
  WindowFrame frame;
  services.frame = &frame;
  frame.window.show();
  {
    ModalAnswers cancel([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_TRUE(hs().getSubstituteFont(OdString(u"chinese.shx"), kFontTypeBig).isEmpty());
    EXPECT_EQ(cancel.count, 1);
    CFxString found(u"x");
    EXPECT_TRUE(hs().LookupFontSubstitution(CFxString("CHINESE.SHX"), found, false));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(hs().getSubstituteFont(OdString(u"chinese.shx"), kFontTypeBig).isEmpty());
    EXPECT_EQ(cancel.count, 1);
  }
  // A run whose window is hidden (started with switch h) asks nothing.
  frame.window.hide();
  ModalAnswers none([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_TRUE(hs().getSubstituteFont(OdString(u"korean.shx"), kFontTypeBig).isEmpty());
  EXPECT_EQ(none.count, 0);
  CFxString found;
  EXPECT_TRUE(hs().LookupFontSubstitution(CFxString("korean.shx"), found, false));
  EXPECT_TRUE(services.printed.isEmpty());
}

TEST_F(ProfileVariablesTest, TheFontDialogTakesABrowsedFileOnlyWhenItIsAFontOfTheKind)
{
  QTemporaryDir elsewhere;
  const QString good = elsewhere.filePath(QStringLiteral("mono.ttf"));
  write(good, QByteArray("\0\1\0\0rest", 8));
  const QString shape = elsewhere.filePath(QStringLiteral("shape.ttf"));
  write(shape, "AutoCAD-86 shapes 1.0\r\n");
  touch(QStringLiteral("arial.ttf"));
  files.SetSupportPaths({CFxString(dir.path())});

  CFxDlgFontStyle dialog(kFontTypeTrueType, CFxString("Frutiger"), nullptr);
  EXPECT_EQ(dialog.OfferedFiles(), QStringList{dir.filePath(QStringLiteral("arial.ttf"))});
  {
    // Refused with a message, which the user closes.
    ModalAnswers close([](QWidget* modal) { modal->close(); });
    EXPECT_FALSE(dialog.TakeFile(shape));
    EXPECT_FALSE(dialog.TakeFile(elsewhere.filePath(QStringLiteral("missing.ttf"))));
    EXPECT_EQ(close.count, 2);
  }
  EXPECT_TRUE(dialog.TakeFile(good));
  dialog.accept();
  // Outside the searched folders the file is named by its whole path; inside, by its name.
  EXPECT_EQ(dialog.getSelectedFile(), QFileInfo(good).absoluteFilePath());
  CFxDlgFontStyle again(kFontTypeTrueType, CFxString("Frutiger"), nullptr);
  again.accept();
  EXPECT_EQ(again.getSelectedFile(), QStringLiteral("arial.ttf"));
}

// A TrueType font that is not installed takes FONTALT, a shape font as its default is, without a
// question: the drawings most programs write name fonts few systems have.
TEST_F(ProfileVariablesTest, AMissingTrueTypeFontTakesTheShapeFontAlternate)
{
  touch(QStringLiteral("simplex.shx"));
  hs().setFONTALT(OdString(u"simplex.shx"));
  WindowFrame frame;
  services.frame = &frame;
  frame.window.show();
  ModalAnswers none([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  OdString file;
  EXPECT_TRUE(hs().ttfFileNameByDescriptor(OdTtfDescriptor(OdString(u"OpenSans-Regular"), OdString(u"OpenSans-Regular.ttf")), file));
  EXPECT_EQ(file.qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(hs().getSubstituteFont(OdString(u"swisseb.ttf"), kFontTypeTrueType).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(services.printed.size(), 2);
  // A file of neither kind is no alternate: the user is asked.
  write(dir.filePath(QStringLiteral("broken.shx")), "not a font");
  hs().setFONTALT(OdString(u"broken.shx"));
  EXPECT_TRUE(hs().getSubstituteFont(OdString(u"arial.ttf"), kFontTypeTrueType).isEmpty());
  EXPECT_EQ(none.count, 1);
}

// While one drawing's fonts are placed, its substitutions are told in one line at the end,
// grouped by substitute; outside a placement each is told at once.
TEST_F(ProfileVariablesTest, TheSubstitutionsOfOneDrawingAreToldInOneLine)
{
  touch(QStringLiteral("simplex.shx"));
  write(dir.filePath(QStringLiteral("bigsub.shx")), "AutoCAD-86 bigfont 1.0\r\n\x1a");
  hs().setFONTALT(OdString(u"simplex.shx"));
  hs().setBIGFONTALT(OdString(u"bigsub.shx"));
  hs().fontPlacementStarted(nullptr);
  EXPECT_EQ(hs().getSubstituteFont(OdString(u"OpenSans-Regular.ttf"), kFontTypeTrueType).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(hs().getPreferableFont(OdString(u"romans.shx"), kFontTypeShx).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(hs().getPreferableFont(OdString(u"chinese.shx"), kFontTypeBig).qstr(), QStringLiteral("bigsub.shx"));
  EXPECT_EQ(hs().getPreferableFont(OdString(u"ROMANS.SHX"), kFontTypeShx).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_TRUE(services.printed.isEmpty()) << services.printed.join('|').toStdString();
  hs().fontPlacementEnded(nullptr);
  ASSERT_EQ(services.printed.size(), 1) << services.printed.join('|').toStdString();
  EXPECT_EQ(services.printed.first(),
            QStringLiteral("\nSubstituting [simplex.shx] for [OpenSans-Regular.ttf], [romans.shx]; "
                           "Substituting [bigsub.shx] for [chinese.shx]"));
  // A placement with nothing to substitute says nothing; one substitution outside says it alone.
  hs().fontPlacementStarted(nullptr);
  hs().fontPlacementEnded(nullptr);
  EXPECT_EQ(services.printed.size(), 1);
  hs().getSubstituteFont(OdString(u"txt2.shx"), kFontTypeShx);
  ASSERT_EQ(services.printed.size(), 2);
  EXPECT_EQ(services.printed.last(), QStringLiteral("\nSubstituting [simplex.shx] for [txt2.shx]"));
}

// With no usable alternate the user is asked once per drawing: the answer serves the later fonts
// of that kind, and fonts of another kind go without a substitute; the next drawing asks anew.
TEST_F(ProfileVariablesTest, OneDrawingAsksForAMissingFontAtMostOnce)
{
  touch(QStringLiteral("simplex.shx"));
  files.SetFontsPaths({CFxString(dir.path())});
  hs().setFONTALT(OdString());
  hs().setBIGFONTALT(OdString());
  WindowFrame frame;
  services.frame = &frame;
  frame.window.show();
  ModalAnswers chooseFirst([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
  hs().fontPlacementStarted(nullptr);
  EXPECT_EQ(hs().getSubstituteFont(OdString(u"romans.shx"), kFontTypeShx).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(hs().getSubstituteFont(OdString(u"isocp.shx"), kFontTypeShx).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_TRUE(hs().getSubstituteFont(OdString(u"chinese.shx"), kFontTypeBig).isEmpty());
  hs().fontPlacementEnded(nullptr);
  EXPECT_EQ(chooseFirst.count, 1);
  ASSERT_EQ(services.printed.size(), 1);
  EXPECT_EQ(services.printed.first(), QStringLiteral("\nSubstituting [simplex.shx] for [romans.shx], [isocp.shx]"));

  hs().fontPlacementStarted(nullptr);
  EXPECT_EQ(hs().getSubstituteFont(OdString(u"gothic.shx"), kFontTypeShx).qstr(), QStringLiteral("simplex.shx"));
  hs().fontPlacementEnded(nullptr);
  EXPECT_EQ(chooseFirst.count, 2);
}

// The question offers the fonts there are: for a shape font those the service object lists for
// the font folders, where its search finds them; for a TrueType font the installed families,
// one of which is the answer by its name.
TEST_F(ProfileVariablesTest, TheFontQuestionOffersTheInstalledFonts)
{
  QTemporaryDir other;
  services.elsewhere = other.path();
  const QString listed = other.filePath(QStringLiteral("listed.shx"));
  write(listed, "AutoCAD-86 shapes 1.0\r\n\x1a");
  write(other.filePath(QStringLiteral("notshapes.shx")), "AutoCAD-86 bigfont 1.0\r\n\x1a");
  services.shapeFonts = {QStringLiteral("listed.shx"), QStringLiteral("notshapes.shx"), QStringLiteral("gone.shx")};
  services.families = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")};

  CFxDlgFontStyle shapes(kFontTypeShx, CFxString("romans.shx"), nullptr);
  EXPECT_EQ(shapes.OfferedFiles(), QStringList{listed});
  CFxDlgFontStyle trueType(kFontTypeTrueType, CFxString("OpenSans-Regular"), nullptr);
  EXPECT_EQ(trueType.OfferedFiles(), (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")}));
  // The first is chosen: OK can be pressed at once.
  trueType.accept();
  EXPECT_EQ(trueType.getSelectedFile(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(trueType.result(), QDialog::Accepted);
}
