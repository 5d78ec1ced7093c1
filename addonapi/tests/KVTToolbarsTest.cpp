// Tool bars, customisation files and the tool matrix as add-ons drive them, through the C
// entries of kvt.h, against the program's customisation manager realised on a main window with
// a tool matrix: tool bars found by name or UID in every group, shown, hidden and placed, their
// positions read back; partial customisation files loaded and unloaded, broken ones refused.
#include "AddOnInterfaceFixture.h"
#include "CFxMainFrame.h"
#include "CFxUIImpl.h"
#include "realisation/CFxToolBarImpl.h"
#include "realisation/matrix/CFxMatrixToolbar.h"
#include "realisation/matrix/CFxMatrixToolbarWidget.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

// A main window as the program's places tool bars: by orientation, floating ones as floating.
class ToolbarFrame : public QMainWindow, public CFxMainFrame
{
public:
  // Builds the window with the tool matrix in a dock widget on the left. The frame is the dock's
  // parent and the dock holds the matrix, so Qt's parent ownership deletes both along with the
  // frame.
  ToolbarFrame()
  {
    setCentralWidget(new QWidget(this));
    auto* dock = new QDockWidget(QStringLiteral("Tool Matrix"), this);
    dock->setObjectName(QStringLiteral("MatrixToolbarWindow"));
    matrix = new CFxMatrixToolbar(dock);
    dock->setWidget(matrix);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
  }
  QWidget* GetMainWindow() override { return this; }
  QMenuBar* GetMenuBar() override { return menuBar(); }
  QWidget* GetMatrixToolbar() override { return matrix; }
  // The orientation is 16 for floating, 1 for left, 2 for right and 8 for bottom; other values go
  // to the top. These are not the position codes of the C entries, where floating is 0 and bottom
  // is 4.
  void PlaceToolBar(const ToolBarPlace& place, QToolBar* bar) override
  {
    if (place.orientation == 16) {
      addToolBar(bar);
      // The tool bar is added to the window first and then turned into a top-level one, so that
      // move takes screen coordinates. Changing the window flags hides a widget in Qt, and nothing
      // here shows it again, so that is left to the caller.
      bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
      bar->move(place.x, place.y);
      return;
    }
    addToolBar(place.orientation == 1   ? Qt::LeftToolBarArea
               : place.orientation == 2 ? Qt::RightToolBarArea
               : place.orientation == 8 ? Qt::BottomToolBarArea
                                        : Qt::TopToolBarArea,
               bar);
  }
  CFxMatrixToolbar* matrix = nullptr;
};

// Builds one tool bar with a single button, which is a nested toolbar element whose UID is the
// outer one plus _B: TB_DRAW holds TB_DRAW_B. The bar is off by default, and its orientation of 4
// falls through to the top area in PlaceToolBar, which the C entries report as position 3.
QByteArray Toolbar(const char* uid, const char* name, const char* definition)
{
  return QByteArray("<toolbar UID=\"") + uid + "\" name=\"" + name
         + "\" definition_ref=\"\" on_by_default=\"false\" movable=\"true\" orientation=\"4\" "
           "def_x_location=\"0\" def_y_location=\"0\" rows=\"1\" dock_row=\"0\" dock_column=\"0\">"
           "<toolbar UID=\"" + uid + "_B\" name=\"Button\" definition_ref=\"" + definition + "\"/></toolbar>";
}

// A group file: its tool bars, and one command definition their buttons run.
QByteArray GroupFile(const char* name, const char* id, const QByteArray& toolbars, const char* partial = "")
{
  // The command definition is named ID_ followed by the group's id, so a group MAIN defines
  // ID_MAIN, and the tool bars passed in must refer to exactly that. The partial argument is
  // inserted as it stands and has to be valid XML.
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui><partial_file_list>") + partial
         + "</partial_file_list><group name=\"" + name + "\" id=\"" + id + "\"><menus/><toolbars>" + toolbars
         + "</toolbars><definitions><definition id=\"ID_" + id
         + "\" name=\"Line\" command=\"^C^C_LINE\" iconRecource=\"\" iconName=\"\" smallIconName=\"\" "
           "description=\"\"/></definitions></group></ui>";
}

// Sets up two groups for each test: Main with Draw and Modify, and Extra with a bar called draw.
// One name given without regard to case therefore matches a tool bar in each group. All of them
// start hidden.
class ToolbarsTest : public AddOnInterfaceTest
{
protected:
  ToolbarsTest()
  {
    // The services must point at the frame and the manager before anything is loaded, because the
    // C entries reach both through them.
    services.frame = &frame;
    services.ui = &ui;
    main = Write("main.xml", GroupFile("Main", "MAIN",
                                       Toolbar("TB_DRAW", "Draw", "ID_MAIN") + Toolbar("TB_MODIFY", "Modify", "ID_MAIN"),
                                       "<partial_file file_name=\"extra.xml\"/>"));
    // The main file names extra.xml as a partial file without a path. It is written next to the
    // main file, and before the load, so that it is there when the main file is read.
    Write("extra.xml", GroupFile("Extra", "EXTRA", Toolbar("TB_EXTRA_DRAW", "draw", "ID_EXTRA")));
    ui.LoadCustomization(QString(), main, {}, QString());
    // The bars are realised only after loading, since they are built from the loaded definitions.
    // Settle at the end lets Qt handle the events this causes before a test looks at the window.
    ui.CreateAllToolbars();
    ui.SwitchStartupMode(false);
    frame.show();
    Settle();
  }
  ~ToolbarsTest() override
  {
    // The customisation is cleared while the frame still exists and the services still point at
    // it. The pointers are then reset because the base fixture outlives this class's members and
    // would otherwise keep addresses of destroyed objects.
    ui.ClearCustomization();
    services.ui = nullptr;
    services.frame = nullptr;
  }
  QString Write(const char* name, const QByteArray& bytes)
  {
    const QString path = dir.filePath(QString::fromLatin1(name));
    // The file is closed when this object goes out of scope at the return, so the bytes are on
    // disk before the caller loads the path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  static void Settle() { QApplication::processEvents(); }
  // The realised tool bar of a group's tool bar, by the group's id and the UID.
  CFxToolBarImpl* Bar(const char* group, const char* uid)
  {
    // A realised tool bar carries the group id and the UID joined by an underscore as its object
    // name, as in MAIN_TB_DRAW. The result is null when no such bar has been realised.
    return frame.findChild<CFxToolBarImpl*>(QString::fromLatin1(group) + QLatin1Char('_') + QString::fromLatin1(uid));
  }
  int Position(const char16_t* name)
  {
    // The value 99 is no position the tests expect, so a call that reports success without writing
    // its output shows up. When the call fails, its result code is returned in place of a
    // position.
    int position = 99;
    const int result = kvt_GetToolbarPositionW(name, &position);
    return result == KVT_RESULT_OK ? position : result;
  }
  // The tool bars listed, "uid name group" each.
  static std::vector<std::string> Listed(kvt_resbufW* list)
  {
    // Takes over the chain and frees it on return, so the caller must not use the list pointer
    // afterwards.
    Chain held(list);
    std::vector<std::string> out;
    for (const kvt_resbufW* node = list; node; node = node->next) {
      if (node->restype != KVT_RT_LIST_BEGIN)
        continue;
      std::string entry;
      // The inner loop collects strings until it meets a node of another type, normally the end
      // mark, and the outer loop then steps past that node.
      for (node = node->next; node && node->restype == KVT_RT_STRING; node = node->next)
        entry += (entry.empty() ? "" : " ") + QString::fromUtf16(node->value.string).toStdString();
      out.push_back(entry);
      // If the chain ends inside an entry, node is null here, and the outer loop's step would read
      // through it.
      if (!node)
        break;
    }
    return out;
  }

  // Members are destroyed in reverse order: the manager goes first, then the window, and the
  // directory with the files last.
  QTemporaryDir dir;
  QString main;
  ToolbarFrame frame;
  CFxUIImpl ui;
};

} // namespace

TEST_F(ToolbarsTest, ToolbarsOfEveryGroupAreListedWithTheirGroups)
{
  kvt_resbufW* list = nullptr;
  ASSERT_EQ(kvt_ListToolbarsW(&list), KVT_RESULT_OK);
  // The groups come in order of name, Extra before Main, although Main was the file loaded first.
  EXPECT_EQ(Listed(list), (std::vector<std::string>{ "TB_EXTRA_DRAW draw Extra", "TB_DRAW Draw Main",
                                                      "TB_MODIFY Modify Main" }));
  kvt_resbufA* narrow = nullptr;
  ASSERT_EQ(kvt_ListToolbarsA(&narrow), KVT_RESULT_OK);
  ChainA heldNarrow(narrow);
  int nodes = 0;
  for (const kvt_resbufA* node = narrow; node; node = node->next)
    ++nodes;
  // Three tool bars with five nodes each: a begin mark, the three strings for UID, name and group,
  // and an end mark.
  EXPECT_EQ(nodes, 15);
  // Only the tool matrix's, and none is there yet.
  ASSERT_EQ(kvt_ListMatrixToolbarsW(&list), KVT_RESULT_OK);
  // An empty list is a success with a null chain. The call also overwrites the pointer to the
  // chain that Listed has already freed.
  EXPECT_EQ(list, nullptr);
}

TEST_F(ToolbarsTest, ToolbarsAreShownHiddenAndPlacedAndTheirStateReadBack)
{
  struct Case
  {
    const char* step;
    std::function<int()> call;
    int result;
    // The codes are -1 for hidden, 0 for floating, 1 for left, 2 for right, 3 for top, 4 for
    // bottom and 5 for inside the tool matrix.
    int position;          // of "Modify" afterwards
    bool modifyShown;      // its realised tool bar
    bool drawsShown;       // both "Draw" tool bars (found by one name in two groups)
  };
  // The rows run in order on the same tool bars, and each starts from the state the one before
  // left, so none can be moved or dropped alone. For example, Modify is docked right with code 2,
  // then hidden with -1, and showing it reads 2 again because hiding keeps its place.
  const Case cases[] = {
    { "shown by UID, any case", [] { return kvt_ShowToolbarW(u"tb_modify"); }, KVT_RESULT_OK, 3, true, false },
    { "both Draw bars shown", [] { return kvt_ShowToolbarA("DRAW"); }, KVT_RESULT_OK, 3, true, true },
    { "a name nothing has", [] { return kvt_ShowToolbarW(u"Nothing"); }, KVT_RESULT_ERROR, 3, true, true },
    { "an empty name", [] { return kvt_HideToolbarW(u""); }, KVT_RESULT_ERROR, 3, true, true },
    { "docked left", [] { return kvt_PlaceToolbarW(u"Modify", 1); }, KVT_RESULT_OK, 1, true, true },
    { "docked bottom", [] { return kvt_PlaceToolbarA("Modify", 4); }, KVT_RESULT_OK, 4, true, true },
    { "floating", [] { return kvt_PlaceToolbarAtW(u"Modify", 0, 40, 50, 1, -1); }, KVT_RESULT_OK, 0, true, true },
    { "docked right again", [] { return kvt_PlaceToolbarW(u"Modify", 2); }, KVT_RESULT_OK, 2, true, true },
    { "a negative place hides", [] { return kvt_PlaceToolbarW(u"Modify", -1); }, KVT_RESULT_OK, -1, false, true },
    { "shown again where it was", [] { return kvt_ShowToolbarW(u"Modify"); }, KVT_RESULT_OK, 2, true, true },
    { "hidden", [] { return kvt_HideToolbarA("modify"); }, KVT_RESULT_OK, -1, false, true },
    { "all hidden", [] { return kvt_ShowAllToolbarsW(0); }, KVT_RESULT_OK, -1, false, false },
    { "all shown", [] { return kvt_ShowAllToolbarsA(1); }, KVT_RESULT_OK, 2, true, true },
    { "placed by the shared slot", [] { return kvt_SetToolbarShown(u"TB_MODIFY", 0); }, KVT_RESULT_OK, -1, false, true },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.result) << c.step;
    // Showing and placing leave events behind in Qt, which are handled here before the position
    // and the visibility are read.
    Settle();
    EXPECT_EQ(Position(u"Modify"), c.position) << c.step;
    EXPECT_EQ(!Bar("MAIN", "TB_MODIFY")->isHidden(), c.modifyShown) << c.step;
    EXPECT_EQ(!Bar("MAIN", "TB_DRAW")->isHidden(), c.drawsShown) << c.step;
    EXPECT_EQ(!Bar("EXTRA", "TB_EXTRA_DRAW")->isHidden(), c.drawsShown) << c.step;
  }
  EXPECT_EQ(Position(u"Nothing"), KVT_RESULT_ERROR);
  int position = 99;
  EXPECT_EQ(kvt_GetToolbarPositionW(u"Nothing", &position), KVT_RESULT_ERROR);
  EXPECT_EQ(position, -1) << "the output starts at -1";
  // The value 7 is neither of the possible answers, so both results below must have been written
  // by the call.
  unsigned char exists = 7;
  EXPECT_EQ(kvt_ToolbarExistsW(u"tb_draw", &exists), KVT_RESULT_OK);
  EXPECT_EQ(exists, 1);
  // Asking about an unknown name is no error: the call succeeds and the answer is 0. Showing or
  // placing the same name fails.
  EXPECT_EQ(kvt_ToolbarExistsA("Nothing", &exists), KVT_RESULT_OK);
  EXPECT_EQ(exists, 0);
}

TEST_F(ToolbarsTest, ToolbarsGoIntoTheToolMatrixAndComeOut)
{
  EXPECT_EQ(kvt_AddToolbarToMatrixW(u"Modify", 0), KVT_RESULT_OK);
  Settle();
  EXPECT_EQ(Position(u"Modify"), 5);
  // The bar's own widget is hidden while it sits in the matrix, so the position has to come from
  // the matrix. Going by the widget's visibility would give -1 instead of 5.
  EXPECT_TRUE(Bar("MAIN", "TB_MODIFY")->isHidden()) << "the block stands for it";
  ASSERT_NE(frame.matrix->FindToolbarWidget(QStringLiteral("TB_MODIFY")), nullptr);
  kvt_resbufW* list = nullptr;
  ASSERT_EQ(kvt_ListMatrixToolbarsW(&list), KVT_RESULT_OK);
  EXPECT_EQ(Listed(list), std::vector<std::string>{ "TB_MODIFY Modify Main" });

  int expanded = 99;
  EXPECT_EQ(kvt_ExpandMatrixToolbarW(u"Modify", 1), KVT_RESULT_OK);
  EXPECT_EQ(kvt_GetMatrixToolbarExpandedW(u"Modify", &expanded), KVT_RESULT_OK);
  EXPECT_EQ(expanded, 1);
  EXPECT_EQ(kvt_ExpandMatrixToolbarA("Modify", 0), KVT_RESULT_OK);
  EXPECT_EQ(kvt_GetMatrixToolbarExpandedA("Modify", &expanded), KVT_RESULT_OK);
  EXPECT_EQ(expanded, 0);
  // Not in the matrix: found, but no state.
  EXPECT_EQ(kvt_GetMatrixToolbarExpandedW(u"Draw", &expanded), KVT_RESULT_OK);
  // The variable held 0 from the call before, so -1 was written by this one. It tells a tool bar
  // outside the matrix apart from a collapsed one, which gives 0.
  EXPECT_EQ(expanded, -1);
  EXPECT_EQ(kvt_ExpandMatrixToolbarW(u"Nothing", 1), KVT_RESULT_ERROR);

  // Put in again at another index: the old block goes first.
  EXPECT_EQ(kvt_AddToolbarToMatrixA("Draw", 0), KVT_RESULT_OK);
  EXPECT_EQ(kvt_AddToolbarToMatrixW(u"Modify", 0), KVT_RESULT_OK);
  // Draw was put in at index 0 in the meantime. Modify is back at 0 only because its second
  // insertion moved it there.
  EXPECT_EQ(frame.matrix->IndexOfToolbar(QStringLiteral("TB_MODIFY")), 0);

  EXPECT_EQ(kvt_RemoveToolbarFromMatrixW(u"Modify"), KVT_RESULT_OK);
  Settle();
  EXPECT_EQ(frame.matrix->FindToolbarWidget(QStringLiteral("TB_MODIFY")), nullptr);
  // Taking a tool bar out of the matrix leaves it hidden and does not bring it back to a dock
  // area.
  EXPECT_EQ(Position(u"Modify"), -1);
  EXPECT_EQ(kvt_RemoveToolbarFromMatrixA("Nothing"), KVT_RESULT_ERROR);
  // Placed into the matrix by position code 5, whatever its dock area was.
  EXPECT_EQ(kvt_PlaceToolbarW(u"Modify", 5), KVT_RESULT_OK);
  EXPECT_EQ(Position(u"Modify"), 5);
}

TEST_F(ToolbarsTest, TheToolMatrixIsDockedHiddenAndShownAgain)
{
  // The order of the rows matters. Setting -1 hides the matrix, and 3 shows it again where it was,
  // which reads back as 1 because the frame docked it on the left. The values 2, 0 and 1 then read
  // back as set.
  const struct
  {
    int set;
    int state;
  } cases[] = { { -1, -1 }, { 3, 1 }, { 2, 2 }, { 0, 0 }, { 1, 1 } };
  for (const auto& c : cases) {
    EXPECT_EQ(kvt_SetMatrixDockStateW(c.set), KVT_RESULT_OK) << c.set;
    Settle();
    int state = 99;
    EXPECT_EQ(kvt_GetMatrixDockStateA(&state), KVT_RESULT_OK) << c.set;
    EXPECT_EQ(state, c.state) << "after " << c.set;
  }
}

TEST_F(ToolbarsTest, WithoutAMainWindowToolbarsAreNotPlaced)
{
  services.frame = nullptr;
  int state = 99;
  EXPECT_EQ(kvt_GetMatrixDockStateW(&state), KVT_RESULT_ERROR);
  // The output is set to -1 even though the call fails, so a caller does not go on with an old
  // value.
  EXPECT_EQ(state, -1);
  EXPECT_EQ(kvt_SetMatrixDockStateA(1), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_ExpandMatrixToolbarW(u"Modify", 1), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_AddToolbarToMatrixW(u"Modify", 0), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_PlaceToolbarW(u"Modify", 1), KVT_RESULT_ERROR);
  unsigned char exists = 7;
  // The look-up itself still succeeds without a window, but it answers 0 for Modify although the
  // loaded customisation defines it.
  EXPECT_EQ(kvt_ToolbarExistsW(u"Modify", &exists), KVT_RESULT_OK);
  EXPECT_EQ(exists, 0);
  // The frame is put back so that the destructor clears the customisation with a window present,
  // as it does after the other tests.
  services.frame = &frame;
}

TEST_F(ToolbarsTest, APartialCustomisationFileIsLoadedShownAndUnloaded)
{
  // The new group sorts first among the groups: it, not the last one by name, is the one shown.
  const QString parts = Write("added.xml", GroupFile("Added", "ADDED", Toolbar("TB_ADDED", "Added bar", "ID_ADDED")));
  // QString hands out its UTF-16 text as unsigned short, while the C entry takes char16_t, hence
  // the cast. The text belongs to the QString, which has to live through the call.
  ASSERT_EQ(kvt_LoadCustomizationFileW(reinterpret_cast<const char16_t*>(parts.utf16())), KVT_RESULT_OK);
  Settle();
  ASSERT_NE(ui.FindGroupByName(QStringLiteral("Added")), nullptr);
  ASSERT_NE(Bar("ADDED", "TB_ADDED"), nullptr);
  EXPECT_FALSE(Bar("ADDED", "TB_ADDED")->isHidden());
  // The bar is off by default in its file, so loading the group is what showed it, at the top as
  // its orientation of 4 asks.
  EXPECT_EQ(Position(u"Added bar"), 3);
  EXPECT_EQ(Position(u"Modify"), -1) << "another group's tool bar was shown";
  // This is held by reference because the same list is searched again after the unload, when the
  // entry has to be gone. A copy would still contain it.
  const auto& roots = ui.GetCurrentWorkspace()->GetRootToolbarReferences();
  EXPECT_NE(std::find(roots.begin(), roots.end(), CFxUIWorkspaceImpl::Reference(QStringLiteral("ADDED"),
                                                                               QStringLiteral("TB_ADDED"))),
            roots.end());
  // The same group twice is refused.
  EXPECT_EQ(kvt_LoadCustomizationFileA(QFile::encodeName(parts).constData()), KVT_RESULT_ERROR);

  // By the group's name: its tool bar and the group go.
  EXPECT_EQ(kvt_UnloadCustomizationGroupA("Added"), KVT_RESULT_OK);
  Settle();
  EXPECT_EQ(ui.FindGroupByName(QStringLiteral("Added")), nullptr);
  // The position call now fails, whereas a bar that is merely hidden would give success and -1.
  EXPECT_EQ(Position(u"Added bar"), KVT_RESULT_ERROR);
  EXPECT_EQ(std::find(roots.begin(), roots.end(), CFxUIWorkspaceImpl::Reference(QStringLiteral("ADDED"),
                                                                               QStringLiteral("TB_ADDED"))),
            roots.end());
  EXPECT_EQ(kvt_UnloadCustomizationGroupW(u"Added"), KVT_RESULT_ERROR) << "nothing left to unload";

  // By a tool bar's name: the tool bar goes; the group stays while it holds anything else.
  EXPECT_EQ(kvt_UnloadCustomizationGroupW(u"TB_EXTRA_DRAW"), KVT_RESULT_OK);
  // The group still holds its command definition ID_EXTRA, so losing its only tool bar does not
  // remove it.
  EXPECT_NE(ui.FindGroupByName(QStringLiteral("Extra")), nullptr);
  // The output pointer may be null, and the call still reports success.
  EXPECT_EQ(kvt_ToolbarExistsW(u"TB_EXTRA_DRAW", nullptr), KVT_RESULT_OK);
  unsigned char exists = 7;
  kvt_ToolbarExistsW(u"TB_EXTRA_DRAW", &exists);
  EXPECT_EQ(exists, 0);

  // The main group is never unloaded.
  EXPECT_EQ(kvt_UnloadCustomizationGroupW(u"Main"), KVT_RESULT_ERROR);
  EXPECT_NE(ui.FindGroupByName(QStringLiteral("Main")), nullptr);
}

// Aaa is empty all along and sorts first, so a clean-up that removed the first empty group it met
// would take Aaa. Unloading one tool bar may only affect the group that bar belonged to.
TEST_F(ToolbarsTest, UnloadingAToolbarLeavesAGroupThatHeldNothingBeforeAlone)
{
  // A group with nothing in it, sorting before the group of the tool bar to unload.
  const QString bare = Write("bare.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui><partial_file_list/>"
                                         "<group name=\"Aaa\" id=\"AAA\"><menus/><toolbars/><definitions/></group></ui>");
  ASSERT_EQ(kvt_LoadCustomizationFileW(reinterpret_cast<const char16_t*>(bare.utf16())), KVT_RESULT_OK);
  ASSERT_NE(ui.FindGroupByName(QStringLiteral("Aaa")), nullptr);
  const QString one = Write("one.xml", GroupFile("Single", "SINGLE", Toolbar("TB_SINGLE", "Single bar", "ID_SINGLE")));
  ASSERT_EQ(kvt_LoadCustomizationFileW(reinterpret_cast<const char16_t*>(one.utf16())), KVT_RESULT_OK);

  EXPECT_EQ(kvt_UnloadCustomizationGroupW(u"TB_SINGLE"), KVT_RESULT_OK);
  Settle();
  unsigned char exists = 7;
  kvt_ToolbarExistsW(u"TB_SINGLE", &exists);
  EXPECT_EQ(exists, 0) << "the tool bar asked for went";
  EXPECT_NE(ui.FindGroupByName(QStringLiteral("Aaa")), nullptr) << "a group it did not empty stays";
  // TB_SINGLE was the group's only tool bar, but the definition ID_SINGLE is still in it, so the
  // group is not empty.
  EXPECT_NE(ui.FindGroupByName(QStringLiteral("Single")), nullptr) << "its definition keeps it";
}

TEST_F(ToolbarsTest, BrokenCustomisationFilesAreRefusedWithAMessage)
{
  struct Case
  {
    const char* name;
    QByteArray bytes; // empty: no such file
  };
  // The four rows are a file that does not exist, text that is not XML, XML that breaks off, and
  // deep nesting. The cut at 120 bytes falls inside the opening toolbars tag, since the text
  // before that tag takes 116 bytes. The deep file opens 5000 elements, one inside the other, and
  // closes none of them.
  const Case cases[] = {
    { "missing.xml", QByteArray() },
    { "notxml.xml", QByteArray("this is no customisation file") },
    { "cut.xml", GroupFile("Cut", "CUT", Toolbar("TB_CUT", "Cut", "ID_CUT")).left(120) },
    { "deep.xml", QByteArray("<?xml version=\"1.0\"?><ui>") + QByteArray(5000, '<').replace("<", "<a>")
                      + QByteArray("</ui>") },
  };
  for (const Case& c : cases) {
    // For the row without bytes the path is formed but nothing is written, so the load meets a
    // file that is not there.
    const QString path = c.bytes.isEmpty() ? dir.filePath(QString::fromLatin1(c.name)) : Write(c.name, c.bytes);
    // Earlier output is cleared in each round, so the message found below must come from this
    // file's load.
    services.printed.clear();
    EXPECT_EQ(kvt_LoadCustomizationFileW(reinterpret_cast<const char16_t*>(path.utf16())), KVT_RESULT_ERROR) << c.name;
    EXPECT_FALSE(services.printed.join(QString()).trimmed().isEmpty()) << c.name << ": no message";
  }
  kvt_resbufW* list = nullptr;
  ASSERT_EQ(kvt_ListToolbarsW(&list), KVT_RESULT_OK);
  // The three are Draw and Modify of Main and draw of Extra, the same as before the refused loads.
  EXPECT_EQ(Listed(list).size(), 3u) << "nothing was added";
  EXPECT_EQ(kvt_LoadCustomizationFileW(nullptr), KVT_RESULT_ERROR);
}

TEST_F(ToolbarsTest, AnAddOnInCHidesAToolbarAndShowsItAgain)
{
  const QByteArray path = QFile::encodeName(QStringLiteral(VX_ADDON_DIR "/kvt_toolbars.so"));
  // RTLD_NOW resolves the add-on's functions at once, so a missing C entry fails here with a
  // message from dlerror and not in the middle of the call below.
  void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Toggle = int (*)(const char*, int*);
  auto toggle = reinterpret_cast<Toggle>(dlsym(library, "kvt_toolbars_toggle"));
  ASSERT_NE(toggle, nullptr);
  // Modify starts hidden, so it is shown first to give the add-on something to hide.
  ASSERT_EQ(kvt_ShowToolbarW(u"Modify"), KVT_RESULT_OK);
  int out[5] = {};
  EXPECT_EQ(toggle("Modify", out), KVT_RESULT_OK);
  // The -1 is the position read while the bar was hidden, and the 3 is the top position it
  // returned to.
  EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{ KVT_RESULT_OK, -1, KVT_RESULT_OK, 3, 1 }));
  EXPECT_FALSE(Bar("MAIN", "TB_MODIFY")->isHidden());
  // The array still holds the values of the successful run, so the comparison below also shows
  // that a failed run overwrites all five.
  EXPECT_EQ(toggle("Nothing", out), KVT_RESULT_ERROR);
  EXPECT_EQ(std::vector<int>(out, out + 5),
            (std::vector<int>{ KVT_RESULT_ERROR, -1, KVT_RESULT_ERROR, -1, 0 }));
  // The library is closed only after the last call through toggle, because that pointer leads into
  // its code.
  dlclose(library);
}
