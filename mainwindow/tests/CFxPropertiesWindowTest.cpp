// The properties palette over a drawing of the program's database class with the properties
// module's protocol: rows by category, common values, edits applied to every shown entity as
// one undo step, the class list, the refresh cycle and the enabled state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "CFxDocumentInput.h"
#include "CFxEditorReactorImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxPropertyBase.h"
#include "CFxPropertyRows.h"
#include "properties/CFxPropertiesWindowLineEdit.h"
#include "CFxMacroControls.h"
#include "CFxQtPropertyComboBoxes.h"
#include "CFxUndoRedoControl.h"
#include "SysVarRegistration.h"
#include "OdEditorImpl.h"
#include "CFxUndoControllerImpl.h"
#include "CFxUndoRedoControl.h"
#include "EngineDatabaseScope.h"
#include "MainWindowTestServices.h"
#include "PaletteTestDocument.h"
#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbDimStyleTableRecord.h"
#include "OdDbLine.h"
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbPolyline.h"
#include "OdDbSpline.h"
#include "OdDbViewport.h"
#include "CFxDatabaseHistory.h"
#include "CFxHistoryStack.h"
#include "CFxPLineVertexInfo.h"
#include "OdDbSymbolTable.h"
#include "OdEdCommandStack.h"
#include "OdEditor.h"
#include "OdStaticRxObject.h"
#include "properties/CFxPropertiesWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenu>
#include <QShortcut>
#include <QTemporaryDir>
#include <functional>

#include "OdResBuf.h"
#include "CFxPreferencesImpl.h"
#include "VxFakeCurrentProfile.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"

namespace {

// The services, keeping the command strings sent.
class PaletteServices : public MainWindowTestServices
{
public:
  using MainWindowTestServices::SendCommandString;
  // Overriding this one overload would hide the base class's others, which is why the using
  // declaration above brings them back. The text is kept and nothing runs; the caller gets a null
  // result.
  OdResBufPtr SendCommandString(const CFxString& text, const CFxExpressionParserData*) override
  {
    strings << text.toQString();
    return OdResBufPtr();
  }
  // Texts in the order they were sent. Tests compare the whole list, so a command sent twice would
  // show as well.
  QStringList strings;
};

// Gives each test a new drawing with undo recording on, one active document around it and a
// visible palette. Tests fill the drawing through line, circle or append, hand the ids to select,
// change a row with type, and read the result from the entity opened anew, so that they check what
// is stored and not what the palette shows.
class PropertiesWindowTest : public ::testing::Test
{
protected:
  // The order matters: the classes are registered before objects of them are made, the drawing
  // gets its undo controller before recording is turned on, and the document is active before the
  // palette is created and shown.
  void SetUp() override
  {
    CFxPropertyBase::rxInit();
    CFxEditorReactor::rxInit();
    CFxPropertyRows::Attach();
    db = EngineDatabaseScope::newDatabase();
    // The undo controller works in the temporary directory, which the fixture declares before the
    // controller so that it outlives it.
    controller = CFxUndoControllerImpl::createObject(CFxUndoRecordStore::kDefaultByteLimit, dir.path());
    db->setUndoController(controller.get());
    db->disableUndoRecording(false);
    document.db = db.get();
    // Both the list and the active pointer are set; the test that closes the last drawing has to
    // empty both again.
    services.documents.documents = { &document };
    services.documents.active = &document;
    odedEditor()->addReactor(&reactor);
    palette = std::make_unique<CFxPropertiesWindow>();
    // The test of the enabled state while a command runs relies on this setting; the test that
    // rebuilds rows during a command start turns it off.
    palette->SetDisabledOnCommand(true);
    // The palette has to be visible, because a hidden one does not rebuild its rows.
    palette->show();
  }
  // Undoes SetUp roughly backwards. The palette goes first, while the drawing, the documents and
  // the editor reactor it works with still exist; the drawing goes before its undo controller, and
  // the classes are unregistered last.
  void TearDown() override
  {
    palette.reset();
    odedEditor()->removeReactor(&reactor);
    db.release();
    controller.release();
    CFxPropertyRows::Detach();
    CFxEditorReactor::rxUninit();
    CFxPropertyBase::rxUninit();
  }

  // Puts the entity into model space and returns its id. Later steps reach the entity through the
  // id, opening it for as long as they need it.
  template <class T>
  OdDbObjectId append(OdSmartPtr<T> entity)
  {
    // Each creation starts an undo group of its own. An edit made afterwards is then a separate
    // step, and a single undo takes back the edit but leaves the entity in the drawing.
    db->BeginUndoGroup(CFxString("MAKE"));
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(entity.get());
  }
  OdDbObjectId line(const OdGePoint3d& a, const OdGePoint3d& b)
  {
    OdSmartPtr<OdDbLine> l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return append(l);
  }
  OdDbObjectId circle(double r)
  {
    OdSmartPtr<OdDbCircle> c = OdDbCircle::createObject();
    c->setRadius(r);
    return append(c);
  }
  // Opens the circle on every call, so the value is the one stored in the drawing at that moment.
  double radius(const OdDbObjectId& id) { return OdDbCircle::cast(id.openObject().get())->radius(); }
  // Replaces the ids the document's input reports as selected and refreshes the palette by hand,
  // since setting the field tells nobody. An empty list stands for no selection.
  void select(const std::vector<OdDbObjectId>& ids)
  {
    document.input.ids = ids;
    palette->Refresh();
  }
  // The texts carry the counts, as in "Circle (3)", so comparing the list checks both the classes
  // and how many entities each has.
  QStringList classItems() const
  {
    QStringList items;
    for (int i = 0; i < palette->ClassList()->count(); ++i)
      items << palette->ClassList()->itemText(i);
    return items;
  }
  // Titles in the order of the palette's boxes; the list is empty when no rows are shown.
  QStringList categories() const
  {
    QStringList titles;
    for (QGroupBox* box : palette->CategoryBoxes())
      titles << box->title();
    return titles;
  }
  // Finds a row's field by its name or by a property GUID. The result is null when there is no
  // such row and also when the row's editor is another kind of widget, so tests for a missing row
  // can use it too.
  CFxPropertiesWindowLineEdit* edit(const QString& name) const
  {
    return qobject_cast<CFxPropertiesWindowLineEdit*>(palette->FindEditor(name));
  }
  // Types the text into the row's field and finishes the edit as Enter does.
  void type(const QString& row, const QString& text)
  {
    // Looked up at each call, because a rebuild destroys the fields and makes new ones. A failed
    // assertion here leaves this helper but not the test that called it.
    CFxPropertiesWindowLineEdit* e = edit(row);
    ASSERT_NE(e, nullptr) << row.toStdString();
    e->setText(text);
    // QLineEdit emits editingFinished for the user's Enter or loss of focus and not for setText,
    // so the signal is emitted here to have the new text applied.
    emit e->editingFinished();
  }

  // Members are destroyed in reverse order of declaration, so the engine, declared first, outlives
  // the drawing, the controller and the palette. Keep it first.
  EngineDatabaseScope engine;
  PaletteServices services;
  QTemporaryDir dir;
  CFxDatabaseImplPtr db;
  OdDbUndoControllerPtr controller;
  PaletteDocument document;
  // Added to the engine editor in SetUp and removed in TearDown; it must not be destroyed while
  // the editor still holds its address.
  OdStaticRxObject<CFxEditorReactorImpl> reactor;
  // Held by pointer so that SetUp can create it after the drawing is active and TearDown can
  // destroy it before the drawing goes.
  std::unique_ptr<CFxPropertiesWindow> palette;
};

TEST_F(PropertiesWindowTest, ALineShowsGeneralAndGeometryAndANewEndXMovesItsEnd)
{
  // The line lies along X from 0 to 10, so End X and Length both start as 10 and an error in
  // either row is easy to tell from a change in Y or Z.
  const OdDbObjectId id = line(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  select({ id });
  EXPECT_EQ(classItems(), QStringList{ "Line (1)" });
  EXPECT_EQ(categories(), (QStringList{ "General", "Geometry" }));
  ASSERT_NE(edit("End X"), nullptr);
  EXPECT_EQ(edit("End X")->text(), "10.0000");
  // Length follows from the two end points and is shown without being editable.
  EXPECT_TRUE(edit("Length")->isReadOnly());

  type("End X", "25");
  OdSmartPtr<OdDbLine> l = OdDbLine::cast(id.openObject().get());
  // Typing 25 replaces the X of the end point alone: (10, 0, 0) becomes (25, 0, 0), and the start
  // point stays where it was.
  EXPECT_EQ(l->endPoint(), OdGePoint3d(25, 0, 0));
  EXPECT_EQ(l->startPoint(), OdGePoint3d(0, 0, 0));
  // The change invalidated the palette; its rebuild shows the new length.
  palette->Update();
  // The field is looked up again after the update, since the rebuild may have replaced the one
  // from before.
  EXPECT_EQ(edit("Length")->text(), "25.0000");
}

// What the engine editor's reactors hear of the palette's edits.
class ModelessOperations : public OdStaticRxObject<OdEditorReactor>
{
public:
  // Starts and ends go into one list with a prefix, so a single comparison checks their number,
  // their order and the operation's name.
  void modelessOperationWillStart(const OdString& name) override { heard << "start " + name.toQString(); }
  void modelessOperationEnded(const OdString& name) override { heard << "end " + name.toQString(); }
  QStringList heard;
};

TEST_F(PropertiesWindowTest, CirclesShowVariesTakeOneRadiusAndOneUndoGivesTheirsBack)
{
  // Two equal radii and a different third: the row shows a common value only if every circle
  // agrees, and after the undo each must get back its own radius, not one shared by all.
  const std::vector<OdDbObjectId> ids = { circle(5), circle(5), circle(7) };
  select(ids);
  EXPECT_EQ(classItems(), QStringList{ "Circle (3)" });
  EXPECT_EQ(edit("Radius")->text(), "*Varies*");

  ModelessOperations operations;
  odedEditor()->addReactor(&operations);
  // The reactor is a local object, so it must leave the editor before it is destroyed, also when
  // an assertion ends the test early. Declared after the reactor, the guard runs before it goes.
  const auto forget = qScopeGuard([&] { odedEditor()->removeReactor(&operations); });
  type("Radius", "12");
  EXPECT_EQ(operations.heard, (QStringList{ "start PROPERTY_VALUE", "end PROPERTY_VALUE" }))
      << "one modeless operation around the whole edit";
  for (const OdDbObjectId& id : ids)
    EXPECT_EQ(radius(id), 12.0);
  // A single undo has to take all three circles from 12 back to 5, 5 and 7. If the edit made one
  // step per entity, two of them would still be 12.
  db->undo();
  EXPECT_EQ(radius(ids[0]), 5.0);
  EXPECT_EQ(radius(ids[1]), 5.0);
  EXPECT_EQ(radius(ids[2]), 7.0);
  // The circles themselves are still there: the edit was a step of its own.
  EXPECT_FALSE(ids[2].openObject().isNull());
}

TEST_F(PropertiesWindowTest, TextThatIsNoValueOrAnUnchangedTextChangesNothing)
{
  // The stored radius 5 is shown as "5.0000"; that text is used below as the unchanged one.
  const OdDbObjectId id = circle(5);
  select({ id });
  // Letters, the unchanged text, and values a circle cannot take.
  ModelessOperations operations;
  odedEditor()->addReactor(&operations);
  const auto forget = qScopeGuard([&] { odedEditor()->removeReactor(&operations); });
  // "abc" cannot be read as a number and "5.0000" is what the field shows already, so neither
  // starts an operation. "0" and "-3" are numbers a circle refuses; they start and end one each,
  // which makes the two pairs expected below.
  for (const char* text : { "abc", "5.0000", "0", "-3" }) {
    SCOPED_TRACE(text);
    type("Radius", QString::fromLatin1(text));
    EXPECT_EQ(radius(id), 5.0);
    // After a refused text the field shows the stored value again and does not keep what was
    // typed.
    EXPECT_EQ(edit("Radius")->text(), "5.0000");
  }
  // Text that is no value and the unchanged text tell nobody; a refused value still ends
  // what it started.
  EXPECT_EQ(operations.heard, (QStringList{ "start PROPERTY_VALUE", "end PROPERTY_VALUE", "start PROPERTY_VALUE",
                                            "end PROPERTY_VALUE" }));
}

// The window around the palette, keeping the keys that reach it (in the program, the main
// window, which hands them to the command line).
class KeyCatcher : public QWidget
{
public:
  // Keys in the order they arrive; an empty list means the field let none through.
  QList<int> keys;

protected:
  // The base class is not called, so the event stays accepted and travels no further than this
  // widget.
  void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

TEST_F(PropertiesWindowTest, EnterInAFieldAppliesTheValueAndGoesNoFurther)
{
  const OdDbObjectId id = circle(5);
  KeyCatcher window;
  // Makes the window the parent of the palette, so that a key the field and the palette leave
  // alone reaches the window. Qt hides a widget when its parent changes, hence the second show
  // below.
  palette->setParent(&window);
  window.show();
  palette->show();
  select({ id });
  CFxPropertiesWindowLineEdit* radiusEdit = edit("Radius");
  ASSERT_NE(radiusEdit, nullptr);
  for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
    // The two keys apply different values, 8 and then 9. A final radius of 9 shows that the
    // keypad's Enter works as well as Return.
    radiusEdit->setText(key == Qt::Key_Return ? "8" : "9");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, "\r");
    // sendEvent delivers at once and passes an unaccepted key on to the parent widgets, so the
    // window's list is complete when the call returns.
    QApplication::sendEvent(radiusEdit, &press);
  }
  EXPECT_EQ(radius(id), 9.0);
  EXPECT_TRUE(window.keys.isEmpty()) << window.keys.size();
  // Other keys the field leaves alone still travel on.
  QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  QApplication::sendEvent(edit("Radius"), &f2);
  EXPECT_EQ(window.keys, QList<int>{ Qt::Key_F2 });
  // The window would delete the palette as its child, and the fixture's unique_ptr would then
  // delete it a second time. Taking the palette out first leaves one owner.
  palette->setParent(nullptr);
}

// A rebuild (another entity changed, the same selection) gives the focus back to the field of
// the same row.
TEST_F(PropertiesWindowTest, TheFocusedFieldKeepsTheFocusAcrossARebuild)
{
  select({ circle(5) });
  // Qt gives a widget the keyboard focus only in the active window, so the test waits for
  // activation before it checks hasFocus.
  palette->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(palette.get()));
  // QPointer turns null when the widget is destroyed. That shows the focus was given to a new
  // field, not merely left on an old one.
  QPointer<CFxPropertiesWindowLineEdit> before = edit("Radius");
  ASSERT_TRUE(before);
  before->setFocus();
  ASSERT_TRUE(before->hasFocus());
  // The same selection is read again; that alone makes new rows.
  palette->Refresh();
  EXPECT_TRUE(before.isNull()) << "the rows were made anew";
  ASSERT_NE(edit("Radius"), nullptr);
  EXPECT_TRUE(edit("Radius")->hasFocus());
}

// A main frame that has only a command line and a drawing area (each when given).
class CommandLineFrame : public CFxMainFrame
{
public:
  // Set by the tests to widgets they own. Either may stay null, and the frame then reports that
  // there is none.
  QWidget* line = nullptr;
  QMdiArea* area = nullptr;
  // The top-level window of the command line if there is one, otherwise that of the drawing area,
  // otherwise null.
  QWidget* GetMainWindow() override { return line ? line->window() : area ? area->window() : nullptr; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  CFxStatusBar* GetStatusBar() override { return nullptr; }
  QWidget* GetCommandLine() override { return line; }
  QMdiArea* GetMdiArea() override { return area; }
};

// A click into a field and Enter: the value is applied and the keyboard is the command line's
// again, so the next command typed goes there and not into the field.
TEST_F(PropertiesWindowTest, AfterEnterInAFieldTheNextTypedCommandGoesToTheCommandLine)
{
  const OdDbObjectId id = circle(5);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* commandLine = new QLineEdit;
  // Adding the palette to the layout makes it a child of the window, which is why it is taken out
  // again at the end.
  layout->addWidget(palette.get());
  layout->addWidget(commandLine);
  CommandLineFrame frame;
  frame.line = commandLine;
  // The palette finds the command line to give the keyboard to through the frame, so the frame has
  // to be set before Enter is pressed.
  services.frame = &frame;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  select({ id });
  CFxPropertiesWindowLineEdit* radiusEdit = edit("Radius");
  ASSERT_NE(radiusEdit, nullptr);
  QTest::mouseClick(radiusEdit, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), radiusEdit);
  // With the whole text selected, the typed 8 replaces "5.0000"; otherwise it would be inserted
  // into it.
  radiusEdit->selectAll();
  QTest::keyClicks(radiusEdit, "8");
  QTest::keyClick(radiusEdit, Qt::Key_Return);
  EXPECT_EQ(radius(id), 8.0);
  // Enter must move the focus as well as apply the value, since the keys below are sent to
  // whichever widget has it.
  EXPECT_EQ(QApplication::focusWidget(), commandLine);
  QTest::keyClicks(QApplication::focusWidget(), "LINE");
  QCoreApplication::processEvents();
  EXPECT_EQ(commandLine->text(), QStringLiteral("LINE"));
  // The letters of the command have not ended up in the field, and losing the focus has not
  // applied another value.
  EXPECT_EQ(radius(id), 8.0);
  // The frame is local, so the services must forget it before it goes. The palette leaves the
  // window for the same reason: it must not be deleted both as a child and by the fixture.
  services.frame = nullptr;
  palette->setParent(nullptr);
}

TEST_F(PropertiesWindowTest, EscapeInAFieldTakesBackWhatWasTypedAndTheValueStays)
{
  const OdDbObjectId id = circle(5);
  select({ id });
  CFxPropertiesWindowLineEdit* radiusEdit = edit("Radius");
  ASSERT_NE(radiusEdit, nullptr);
  // Text set this way is not applied yet: the circle keeps radius 5 until the edit is finished.
  radiusEdit->setText("99");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  QApplication::sendEvent(radiusEdit, &escape);
  // An accepted Escape stops at the field and does not travel on to the window around the palette.
  EXPECT_TRUE(escape.isAccepted());
  EXPECT_EQ(radiusEdit->text(), "5.0000");
  // Leaving the field afterwards, as the focus going elsewhere does, changes nothing.
  emit radiusEdit->editingFinished();
  // Escape has put back "5.0000", so the finish that follows meets an unchanged text and has
  // nothing to apply.
  EXPECT_EQ(radius(id), 5.0);
}

TEST_F(PropertiesWindowTest, ALineAndACircleListAllThenEachClass)
{
  const OdDbObjectId l = line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
  const OdDbObjectId c = circle(2);
  select({ l, c });
  // With two classes an "All" item comes first and the classes follow in the order of the
  // selection. With one class there is no such item, as the end of the test shows.
  EXPECT_EQ(classItems(), (QStringList{ "All (2)", "Line (1)", "Circle (1)" }));
  // A line and a circle have no geometry row in common, so no Geometry box is made for the two
  // together.
  EXPECT_EQ(categories(), QStringList{ "General" });

  // Index 2 is "Circle (1)", after "All (2)" and "Line (1)".
  palette->ClassList()->setCurrentIndex(2);
  palette->Update();
  EXPECT_EQ(palette->ShownIds(), std::vector<OdDbObjectId>{ c });
  EXPECT_NE(edit("Radius"), nullptr);
  EXPECT_EQ(edit("End X"), nullptr);
  // The rebuild fills the list again, and the chosen class must survive that.
  EXPECT_EQ(palette->ClassList()->currentIndex(), 2);

  // A new selection without circles shows itself whole.
  select({ l });
  EXPECT_EQ(classItems(), QStringList{ "Line (1)" });
  EXPECT_EQ(palette->ShownIds(), std::vector<OdDbObjectId>{ l });
}

TEST_F(PropertiesWindowTest, ColourAndLayerCombosChangeEveryEntityButThoseOnALockedLayer)
{
  // A locked layer "L" and an open one "M".
  for (const char* name : { "L", "M" }) {
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
    OdSmartPtr<OdDbLayerTableRecord> layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(QString::fromLatin1(name)));
    // Of the two layers made here, only "L" is locked.
    layer->setIsLocked(QByteArray(name) == "L");
    layers->add(layer.get());
  }
  const OdDbObjectId a = line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdDbObjectId b = circle(3);
  const OdDbObjectId locked = circle(4);
  // Moved here after creation; the later checks expect the circle to keep this layer and its
  // colour.
  OdDbEntity::cast(locked.openObject(OdDb::kForWrite).get())->setLayer(OdString(u"L"));
  select({ a, b, locked });

  auto* colour = qobject_cast<CFxQtPropertyColorComboBox*>(palette->FindEditor("Color"));
  ASSERT_NE(colour, nullptr);
  // Cleared so that the message found below belongs to this choice.
  services.printed.clear();
  // The box keeps its values in the order of its items, so the position found here is the index
  // that Choose takes. The value is searched for and not given as a fixed index, which would break
  // when the list changes.
  const auto red = std::find(colour->Values().begin(), colour->Values().end(), CFxVariant([] {
                               OdCmColor c;
                               c.setColorIndex(1);
                               return c;
                             }()));
  ASSERT_NE(red, colour->Values().end());
  colour->Choose(int(red - colour->Values().begin()));
  EXPECT_EQ(OdDbEntity::cast(a.openObject().get())->colorIndex(), 1);
  EXPECT_EQ(OdDbEntity::cast(b.openObject().get())->colorIndex(), 1);
  EXPECT_EQ(OdDbEntity::cast(locked.openObject().get())->colorIndex(), 256);
  // Of the three entities one is on the locked layer, so the message counts 1 while the other two
  // are changed.
  EXPECT_TRUE(services.printed.join(" ").contains("1 object(s) on a locked layer")) << services.printed.join("|").toStdString();

  palette->Refresh();
  // FindEditor accepts a property's GUID here and the row's name for the colour above.
  auto* layer = qobject_cast<CFxQtLayerComboBox*>(palette->FindEditor(CFxPropertyType::kLayerGUID));
  ASSERT_NE(layer, nullptr);
  const auto m = std::find(layer->Values().begin(), layer->Values().end(), CFxVariant(QStringLiteral("M")));
  ASSERT_NE(m, layer->Values().end());
  layer->Choose(int(m - layer->Values().begin()));
  EXPECT_EQ(OdDbEntity::cast(a.openObject().get())->layer(), OdString(u"M"));
  EXPECT_EQ(OdDbEntity::cast(b.openObject().get())->layer(), OdString(u"M"));
  // The locked circle is passed over by the layer choice too and cannot leave its layer this way.
  EXPECT_EQ(OdDbEntity::cast(locked.openObject().get())->layer(), OdString(u"L"));
}

TEST_F(PropertiesWindowTest, AHiddenPaletteIsNeverRebuiltAndAPaintPostsOneUpdate)
{
  select({ circle(1) });
  // BuildCount grows with each rebuild, so comparing it before and after tells whether the rows
  // were made again.
  const int built = palette->BuildCount();
  palette->hide();
  for (int i = 0; i < 5; ++i)
    palette->Invalidate();
  // Gives an update that was posted the chance to run; without this the count would stay the same
  // even if one was waiting.
  QApplication::processEvents();
  EXPECT_EQ(palette->BuildCount(), built);

  palette->show();
  QApplication::processEvents();  // shown and exposed
  // Taken after the show has settled, because becoming visible may itself cause a rebuild.
  const int shown = palette->BuildCount();
  // Both repaints run at once, before events are processed, so both find the palette out of date.
  // One rebuild afterwards shows that the second paint did not post another update.
  palette->Invalidate();
  palette->repaint();
  palette->repaint();
  QApplication::processEvents();
  EXPECT_EQ(palette->BuildCount(), shown + 1);
  EXPECT_GE(shown, built);
}

TEST_F(PropertiesWindowTest, WhileACommandRunsOnlyQuickSelectStaysEnabled)
{
  select({ circle(1) });
  // Stands for a running command. No command really starts, so nothing tells the palette and
  // UpdateInternal is called by hand.
  document.idle = false;
  palette->UpdateInternal();
  EXPECT_FALSE(palette->RowsArea()->isEnabled());
  EXPECT_FALSE(palette->ClassList()->isEnabled());
  EXPECT_FALSE(palette->PickAddButton()->isEnabled());
  EXPECT_FALSE(palette->SelectButton()->isEnabled());
  EXPECT_TRUE(palette->SmartSelectButton()->isEnabled());
  palette->SmartSelectButton()->click();
  // The click goes through the services as a command string and is the only one sent in this test.
  EXPECT_EQ(services.strings, QStringList{ "'_SMARTSELECT" });

  document.idle = true;
  palette->UpdateInternal();
  EXPECT_TRUE(palette->RowsArea()->isEnabled());
}

TEST_F(PropertiesWindowTest, ThePickAddButtonShowsAndFlipsPICKADD)
{
  // PICKADD is an application variable: it needs the program's variables and host services.
  OdStaticRxObject<CFxHostAppServicesImpl> host;
  // Set before the variables are registered and taken away after they are unregistered; the guard
  // below keeps that order on every way out, before the local host is destroyed.
  services.hostServices = &host;
  QString error;
  ASSERT_TRUE(RegisterSysVars(&error)) << error.toStdString();
  const auto unregister = qScopeGuard([this] {
    UnregisterSysVars();
    services.hostServices = nullptr;
  });
  auto pickAdd = [this] { return db->getSysVar(OdString(u"PICKADD"))->getInt32(); };
  // Starts from a known 0, so the two clicks must go to 1 and back to 0.
  db->setSysVar(OdString(u"PICKADD"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(0)).get());
  palette->UpdatePickAddButton();
  QToolButton* button = palette->PickAddButton();
  // The text is not the variable's value: at 0 the button shows "1", at 1 it shows "+", and the
  // tool tip changes with it.
  EXPECT_EQ(button->text(), "1");
  EXPECT_EQ(button->toolTip(), "Add to current Selection Set");
  button->click();
  EXPECT_EQ(pickAdd(), 1);
  EXPECT_EQ(button->text(), "+");
  EXPECT_EQ(button->toolTip(), "Replace current Selection Set");
  button->click();
  EXPECT_EQ(pickAdd(), 0);
  EXPECT_EQ(button->text(), "1");
}

// A palette edit is no command: the undo and redo buttons still follow what it leaves to undo,
// once the events queued meanwhile have run.
TEST_F(PropertiesWindowTest, AnEditEnablesTheUndoButton)
{
  // The circle is made with recording off, so it leaves nothing to undo and the button starts
  // disabled. Only the edit below can then enable it.
  db->disableUndoRecording(true);
  const OdDbObjectId id = circle(5);
  db->disableUndoRecording(false);
  select({ id });
  // The second argument chooses the action: false makes the undo button, true the redo button.
  CFxUndoRedoControl undo(nullptr, false), redo(nullptr, true);
  ASSERT_FALSE(undo.isEnabled());

  type("Radius", "8");
  // The buttons follow through queued events, so without this the old state would be read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(undo.isEnabled());
  EXPECT_FALSE(redo.isEnabled());
}

TEST_F(PropertiesWindowTest, WithTheLastDrawingClosedItShowsNothingOfIt)
{
  select({ circle(5) });
  ASSERT_FALSE(categories().isEmpty());
  // The drawing itself stays alive in the fixture; only the services stop reporting it, which is
  // what the palette sees when the last drawing closes.
  services.documents.active = nullptr;
  services.documents.documents.clear();
  palette->UpdateInternal();
  EXPECT_FALSE(palette->RowsArea()->isEnabled());
  EXPECT_TRUE(categories().isEmpty());
  EXPECT_TRUE(palette->ShownIds().empty());
  // The list is not left empty: it keeps this one item, though no entity and no category is shown.
  EXPECT_EQ(classItems(), QStringList{ "No Selection" });
  EXPECT_EQ(edit("Radius"), nullptr);
  // The next drawing shows its own again.
  services.documents.documents = { &document };
  services.documents.active = &document;
  palette->UpdateInternal();
  // UpdateInternal restores the enabled state and Refresh reads the selection again, which the
  // document's input has kept meanwhile.
  palette->Refresh();
  EXPECT_EQ(classItems(), QStringList{ "Circle (1)" });
}

// A command that changes the selection as it starts (any command that does not work on it
// takes it away) has the palette rebuild its rows, and so destroy its combo boxes, while the command stack is
// still telling them of the start: the command runs to its end and nothing is left listening.
TEST_F(PropertiesWindowTest, RowsRebuiltWhileACommandStartsLeaveTheCommandRunning)
{
  select({ circle(1) });
  const OdDbObjectId other = line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  // A combo box that the first selection's rows contain; the pointer turns null when the rebuild
  // destroys it.
  const QPointer<CFxQtPropertyColorComboBox> shown = palette->findChild<CFxQtPropertyColorComboBox*>();
  ASSERT_FALSE(shown.isNull());
  class DropsTheSelection : public OdEdCommandStackReactor
  {
  public:
    std::function<void()> onStart;
    // Runs while the command stack is going through its reactors, so the new selection rebuilds
    // the rows in the middle of that loop.
    void commandWillStart(OdEdCommand*, OdEdCommandContext*) override { onStart(); }
  };
  OdStaticRxObject<DropsTheSelection> dropper;
  dropper.onStart = [&] { select({ other }); };
  class Nothing : public OdEdCommand
  {
  public:
    const OdString groupName() const override { return OdString(u"TEST"); }
    const OdString globalName() const override { return OdString(u"NOTHING"); }
    // Counts runs, which shows that the command itself was reached after the disturbed start.
    void execute(OdEdCommandContext*) override { ++runs; }
    int runs = 0;
  };
  OdStaticRxObject<Nothing> command;
  // The combo boxes listen already when the dropper is told. In the program the editor's reactor
  // is told before the palette disables itself; here the palette stays enabled instead.
  palette->SetDisabledOnCommand(false);
  odedRegCmds()->addReactor(&dropper);
  odedRegCmds()->executeCommand(&command, nullptr);
  // The second command must start without a change of selection, so that it checks only what the
  // first one left among the reactors.
  odedRegCmds()->removeReactor(&dropper);
  EXPECT_EQ(command.runs, 1);
  EXPECT_TRUE(shown.isNull()) << "the rows were not rebuilt";
  // A second command is told to nothing that is gone.
  odedRegCmds()->executeCommand(&command, nullptr);
  EXPECT_EQ(command.runs, 2);
}

TEST_F(PropertiesWindowTest, APolylinesVertexComboShowsMarksAndEditsTheChosenVertexOnly)
{
  OdSmartPtr<OdDbPolyline> pline = OdDbPolyline::createObject();
  for (unsigned i = 0; i < 5; ++i)
    pline->addVertexAt(i, OdGePoint2d(10.0 * i, i % 2));
  const OdDbObjectId id = append(pline);
  // The vertices are (0,0), (10,1), (20,0), (30,1) and (40,0), so X alone tells which vertex a row
  // belongs to.
  select({ id });
  auto* vertex = qobject_cast<QComboBox*>(palette->FindEditor(CFxPropertyType::kVertexGUID));
  ASSERT_NE(vertex, nullptr);
  EXPECT_EQ(vertex->count(), 5);
  EXPECT_TRUE(vertex->isEnabled());
  CFxHistoryStack* markers = db->GetHistory()->GetHistoryStack(CFxString("VERTEXMARKER"));
  ASSERT_NE(markers, nullptr);
  // Only the difference is checked later, because showing the rows may already have put a mark on
  // the stack.
  const int depth = markers->GetStackDepth();

  vertex->setCurrentIndex(3);  // the fourth vertex
  // Index 3 counts from 0: X is 10 * 3 = 30, and Y is 3 % 2 = 1.
  EXPECT_EQ(edit(CFxPropertyType::kVertexXGUID)->text(), "30.0000");
  EXPECT_EQ(edit(CFxPropertyType::kVertexYGUID)->text(), "1.0000");
  ASSERT_EQ(markers->GetStackDepth(), depth + 1);
  // The stack holds records of a general type; the cast gives null if the top one is not a vertex
  // mark.
  const auto* mark = dynamic_cast<CFxPLineVertexInfo*>(markers->Top());
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->shown);
  EXPECT_EQ(mark->point, OdGePoint3d(30, 1, 0));

  type(CFxPropertyType::kVertexXGUID, "33");
  // The loop below checks every vertex: only number 3 may have moved, from 30 to 33.
  OdSmartPtr<OdDbPolyline> after = OdDbPolyline::cast(id.openObject().get());
  for (unsigned i = 0; i < 5; ++i)
    EXPECT_EQ(after->getPoint2dAt(i).x, i == 3 ? 33.0 : 10.0 * i) << i;

  // Classes without vertices mark nothing.
  const int before = markers->GetStackDepth();
  // An index past the last vertex, and in the next line a circle, which has no vertices: both
  // calls must return without adding a record.
  palette->MarkVertex(OdDbObjectPtr(id.openObject()), 99);
  palette->MarkVertex(circle(1).openObject(), 0);
  EXPECT_EQ(markers->GetStackDepth(), before);

  // Two polylines: one class (no "All" item) and no vertex rows, whose values belong to one.
  OdSmartPtr<OdDbPolyline> other = OdDbPolyline::createObject();
  other->addVertexAt(0, OdGePoint2d(0, 0));
  other->addVertexAt(1, OdGePoint2d(5, 5));
  select({ id, append(other) });
  EXPECT_EQ(classItems(), QStringList{ "Polyline (2)" });
  for (const QString& guid : { CFxPropertyType::kVertexGUID, CFxPropertyType::kVertexXGUID, CFxPropertyType::kVertexYGUID })
    EXPECT_EQ(palette->FindEditor(guid), nullptr) << guid.toStdString();
}

// The vertex a 2D or 3D polyline's vertex row names is counted among the vertices that are not
// erased, and is marked at its own position; a spline's fit point at the fit point.
TEST_F(PropertiesWindowTest, AVertexOfA2dOr3dPolylineOrAFitPointOfASplineIsMarkedWhereItLies)
{
  CFxHistoryStack* markers = db->GetHistory()->GetHistoryStack(CFxString("VERTEXMARKER"));
  ASSERT_NE(markers, nullptr);
  // Each entity's vertices lie elsewhere: the stack keeps no record equal to its top twice.
  auto point = [](int i, double z = 0.0) { return OdGePoint3d(10.0 * i, i, z + 2.0 * i); };

  // Five vertices of each polyline, the second one erased: the fourth left is the fifth made.
  OdDb2dPolylinePtr p2 = OdDb2dPolyline::createObject();
  // The polyline is in the drawing before its vertices are appended, so they get ids that can be
  // opened for erasing.
  const OdDbObjectId id2 = append(p2);
  OdDb3dPolylinePtr p3 = OdDb3dPolyline::createObject();
  const OdDbObjectId id3 = append(p3);
  for (int i = 0; i < 5; ++i) {
    OdDb2dVertexPtr v2 = OdDb2dVertex::createObject();
    v2->setPosition(point(i));
    const OdDbObjectId vid2 = p2->appendVertex(v2);
    OdDb3dPolylineVertexPtr v3 = OdDb3dPolylineVertex::createObject();
    v3->setPosition(point(i, 100.0));
    const OdDbObjectId vid3 = p3->appendVertex(v3);
    // Erased only after it was appended: the vertex still exists as an erased one, and the count
    // has to pass over it.
    if (i == 1) {
      vid2.openObject(OdDb::kForWrite)->erase();
      vid3.openObject(OdDb::kForWrite)->erase();
    }
  }
  OdDbSplinePtr spline = OdDbSpline::createObject();
  spline->setFitData({ point(0, 200.0), point(1, 200.0), point(2, 200.0), point(3, 200.0), point(4, 200.0) }, 3, 0.0);
  const OdDbObjectId idS = append(spline);
  // Lets go of the entities, so that the palette below works on objects opened anew by their ids.
  p2.release();
  p3.release();
  spline.release();

  struct Case
  {
    const char* what;
    OdDbObjectId id;
    OdGePoint3d expected;
  };
  // Index 3 is asked of each. The polylines have vertices 0, 2, 3 and 4 left, so it means vertex
  // 4, at (40, 4, 8) in 2D and (40, 4, 108) in 3D. The spline has lost nothing, so it means fit
  // point 3, at (30, 3, 206).
  const Case cases[] = {
    { "2D polyline", id2, point(4) },
    { "3D polyline", id3, point(4, 100.0) },
    { "spline", idS, point(3, 200.0) },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int depth = markers->GetStackDepth();
    palette->MarkVertex(c.id.openObject(), 3);
    // One record more is needed for each case; that works because the three points differ and none
    // equals the mark before it.
    ASSERT_EQ(markers->GetStackDepth(), depth + 1);
    const auto* mark = dynamic_cast<CFxPLineVertexInfo*>(markers->Top());
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->shown);
    EXPECT_EQ(mark->point, c.expected);
  }
  // Past the last vertex nothing is marked.
  const int depth = markers->GetStackDepth();
  // Four vertices are left, with indexes 0 to 3, so 4 is the first one past the end although five
  // were made. The spline's five fit points end at 4, hence the 5 in the next line.
  palette->MarkVertex(id2.openObject(), 4);
  palette->MarkVertex(idS.openObject(), 5);
  EXPECT_EQ(markers->GetStackDepth(), depth);
}

// The right-click menu offers the three display modes with the current one checked; choosing
// another keeps it in the profile and has the rows built again in that mode.
TEST_F(PropertiesWindowTest, TheContextMenuChecksTheModeAndAnotherModeRebuildsTheRowsInIt)
{
  VxFakeCurrentProfile current(services);
  CFxPreferencesDisplay* display = current.preferences.GetDisplay();
  // Set before the selection builds the rows, so they are made in mode 1 from the start.
  display->SetPropertiesWindowDisplayMode(1);
  // A paint has to reach the palette later to post its update, which needs an exposed window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(palette.get()));
  select({ circle(5) });
  // The column of the Radius field: labels only put it second, icons and labels third.
  auto column = [this] {
    QWidget* editor = palette->FindEditor(QStringLiteral("Radius"));
    // The editor's place is read from the grid it lies in. If there is no editor or no grid, the
    // column stays -1 and the comparison fails without a crash.
    auto* grid = editor ? qobject_cast<QGridLayout*>(editor->parentWidget()->layout()) : nullptr;
    int row = -1, col = -1, rows = 0, cols = 0;
    if (grid)
      grid->getItemPosition(grid->indexOf(editor), &row, &col, &rows, &cols);
    return col;
  };
  EXPECT_EQ(column(), 1);

  palette->OnContextMenuRequested(QPoint(10, 10));
  // The menu is not handed out, so it is found as the popup that is open. The pointer is a
  // QPointer because the end of the test checks that the menu was deleted.
  QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(menu);
  QStringList texts;
  QList<bool> checked;
  for (QAction* action : menu->actions()) {
    texts << action->text();
    checked << action->isChecked();
  }
  EXPECT_EQ(texts, (QStringList{ "Display only icons", "Display only labels", "Display icons and labels" }));
  // The items stand in the order of the modes 0, 1 and 2, so mode 1 has the second one checked.
  EXPECT_EQ(checked, (QList<bool>{ false, true, false }));

  const int built = palette->BuildCount();
  // Taken while the menu is open and triggered after it is closed, as the menu is not deleted
  // until deferred deletions are handled.
  QAction* both = menu->actions().at(2);
  menu->close();
  both->trigger();
  EXPECT_EQ(display->GetPropertiesWindowDisplayMode(), 2);
  // Choosing a mode only marks the rows as out of date. The paint below posts the update and
  // processing events runs it, which makes one rebuild.
  EXPECT_FALSE(palette->IsValid());
  palette->repaint();
  QApplication::processEvents();
  EXPECT_EQ(palette->BuildCount(), built + 1);
  EXPECT_EQ(column(), 2);
  // The menu is gone once it has closed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Qt does not handle a deferred deletion in a plain processEvents here, so the event was sent
  // explicitly before this check.
  EXPECT_TRUE(menu.isNull());
}

// A key that is a shortcut of the window is typed into the property field that has the focus.
// The mouse leaving the palette gives the keyboard to the drawing area, unless a field has it.
TEST_F(PropertiesWindowTest, AFieldKeepsItsKeysFromShortcutsAndLeavingThePaletteGivesTheDrawingTheKeyboard)
{
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* area = new QMdiArea;
  layout->addWidget(area);
  layout->addWidget(palette.get());
  CommandLineFrame frame;
  frame.area = area;
  services.frame = &frame;
  // Declared after the window and the frame, so it runs before them: the services forget the
  // frame, and the palette leaves the window that would otherwise delete it.
  const auto forget = qScopeGuard([this] {
    services.frame = nullptr;
    palette->setParent(nullptr);
  });
  int shortcuts = 0;
  QShortcut f5(QKeySequence(Qt::Key_F5), &window);
  QObject::connect(&f5, &QShortcut::activated, [&] { ++shortcuts; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  select({ circle(5) });

  // Without a field's focus the shortcut runs; in a field it does not.
  palette->ClassList()->setFocus();
  QTest::keyClick(palette->ClassList(), Qt::Key_F5);
  // Shows first that the shortcut does work in this window; the unchanged count below would prove
  // nothing without it.
  EXPECT_EQ(shortcuts, 1);
  CFxPropertiesWindowLineEdit* radiusEdit = edit("Radius");
  ASSERT_NE(radiusEdit, nullptr);
  radiusEdit->setFocus();
  QTest::keyClick(radiusEdit, Qt::Key_F5);
  EXPECT_EQ(shortcuts, 1);

  // A leave event made by hand, so the test does not depend on where the real mouse pointer is. It
  // is sent twice, with the focus in a field and then outside one.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(palette.get(), &leave);
  EXPECT_EQ(QApplication::focusWidget(), radiusEdit) << "a field keeps the keyboard";
  palette->ClassList()->setFocus();
  QApplication::sendEvent(palette.get(), &leave);
  // The drawing area may pass the focus on to a widget inside it, so either counts.
  EXPECT_TRUE(area->hasFocus() || area->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(PropertiesWindowTest, NothingSelectedShowsTheActiveViewport)
{
  select({});
  EXPECT_EQ(classItems(), QStringList{ "No Selection" });
  // The class list says nothing is selected, yet one object is shown: the viewport supplies the
  // rows.
  ASSERT_EQ(palette->ShownIds().size(), 1u);
  EXPECT_EQ(palette->ShownIds().front(), db->GetActiveViewportId(OdDbObjectId::kNull));
  EXPECT_NE(palette->FindEditor(CFxPropertyType::kHeightGUID), nullptr);
}

TEST_F(PropertiesWindowTest, NothingSelectedOnASheetShowsItsActiveViewportAndFollowsItsWidth)
{
  db->setCurrentLayout(db->findLayoutNamed(OdString(u"Layout1")));
  OdDbObjectId own, inner;
  {
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
    // Viewport 1 is the sheet's own, 297 by 210; viewport 2 lies on the sheet, 100 by 80. The
    // different sizes keep the two apart. The surrounding block closes the paper space record
    // before the palette reads the drawing.
    for (OdInt16 number : { OdInt16(1), OdInt16(2) }) {
      OdDbViewportPtr viewport = OdDbViewport::createObject();
      viewport->setNumber(number);
      viewport->setWidth(number == 1 ? 297 : 100);
      viewport->setHeight(number == 1 ? 210 : 80);
      (number == 1 ? own : inner) = paper->appendOdDbEntity(viewport.get());
    }
  }
  db->setCVPORT(1);
  select({});
  ASSERT_EQ(palette->ShownIds().size(), 1u);
  EXPECT_EQ(palette->ShownIds().front(), own);  // the sheet's own viewport while paper space is current

  // Changed in the drawing and not through the palette, with no refresh afterwards: the row must
  // follow the viewport by itself.
  OdDbViewport::cast(own.openObject(OdDb::kForWrite).get())->setWidth(300);
  auto* width = qobject_cast<QLineEdit*>(palette->FindEditor(CFxPropertyType::kWidthGUID));
  ASSERT_NE(width, nullptr);
  // Compares the beginning only, which leaves the number of decimals open.
  EXPECT_TRUE(width->text().startsWith("300")) << width->text().toStdString();

  db->setCVPORT(2);  // a viewport of the sheet is active
  select({});
  ASSERT_EQ(palette->ShownIds().size(), 1u);
  EXPECT_EQ(palette->ShownIds().front(), inner);
}

// The choice is tested from a table, in three steps: a known GUID decides first, then the declared
// type, and with type 0 the type of the value.
TEST_F(PropertiesWindowTest, EditorsByGuidDeclaredTypeAndValueType)
{
  struct Case
  {
    const char* what;
    QString guid;
    int declared;
    CFxVariant value;
    // The expected widget class, or null where no editor is made.
    const QMetaObject* editor;
  };
  OdCmColor red;
  red.setColorIndex(1);
  // In the first row the GUID wins although type and value are both a colour. In the untagged rows
  // 2, 3 and 4 give a text field, 5 the colour box and 6 a plain combo box; 0 looks at the value,
  // and 1 and 7 give no editor.
  const Case cases[] = {
    { "hyperlink whatever its type", CFxPropertyType::kHyperlinkGUID, 5, CFxVariant(red), &CFxPropertiesWindowLineEdit::staticMetaObject },
    { "layer", CFxPropertyType::kLayerGUID, 3, CFxVariant(QStringLiteral("0")), &CFxQtLayerComboBox::staticMetaObject },
    { "linetype", CFxPropertyType::kLinetypeGUID, 3, CFxVariant(), &CFxQtLineTypeComboBox::staticMetaObject },
    { "lineweight", CFxPropertyType::kLineweightGUID, 4, CFxVariant(), &CFxQtStandardLineWeightCombobox::staticMetaObject },
    { "plot style", CFxPropertyType::kPlotStyleGUID, 3, CFxVariant(), &CFxQtPlotStylePropertiesComboBox::staticMetaObject },
    { "background colour", CFxPropertyType::kBackgroundColorGUID, 5, CFxVariant(red), &CFxQtPropertyBackgroundColorComboBox::staticMetaObject },
    { "real", QString(), 2, CFxVariant(1.0), &CFxPropertiesWindowLineEdit::staticMetaObject },
    { "text", QString(), 3, CFxVariant(QStringLiteral("a")), &CFxPropertiesWindowLineEdit::staticMetaObject },
    { "integer", QString(), 4, CFxVariant(1), &CFxPropertiesWindowLineEdit::staticMetaObject },
    { "colour", QString(), 5, CFxVariant(red), &CFxQtPropertyColorComboBox::staticMetaObject },
    { "collection", QString(), 6, CFxVariant(CFxVariantCollection()), &QComboBox::staticMetaObject },
    { "type 0 takes the colour's", QString(), 0, CFxVariant(red), &CFxQtPropertyColorComboBox::staticMetaObject },
    { "type 0 takes the collection's", QString(), 0, CFxVariant(CFxVariantCollection()), &QComboBox::staticMetaObject },
    { "type 0 of no value", QString(), 0, CFxVariant(), &CFxPropertiesWindowLineEdit::staticMetaObject },
    { "type 1", QString(), 1, CFxVariant(1.0), nullptr },
    { "type 7", QString(), 7, CFxVariant(1.0), nullptr },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The getter returns an empty value on purpose: the value to choose by is passed separately.
    const CFxPropertyDescriptionImpl d(QStringLiteral("P"), QStringLiteral("C"), PropertyTypeInfo(c.declared, c.guid),
                                       [](const OdDbObject*, const CFxVariant&) { return CFxVariant(); });
    EXPECT_EQ(CFxPropertiesWindow::ChooseEditorType(&d, c.value), c.editor);
  }
}

// A text field's tool tip repeats its whole text; a left double click selects all of it; a
// choice too wide for the palette keeps its beginning and end.
TEST_F(PropertiesWindowTest, TextFieldsShowTheirWholeTextAndLongChoicesAreElidedInTheMiddle)
{
  const CFxPropertyDescriptionImpl d(QStringLiteral("P"), QStringLiteral("C"), PropertyTypeInfo(3, QString()),
                                     [](const OdDbObject*, const CFxVariant&) { return CFxVariant(); });
  // The editor comes without belonging to a row, so the test owns it and deletes it.
  std::unique_ptr<QWidget> editor(palette->CreateEditor(&CFxPropertiesWindowLineEdit::staticMetaObject, &d));
  auto* edit = qobject_cast<CFxPropertiesWindowLineEdit*>(editor.get());
  ASSERT_TRUE(edit);
  const QString text = QStringLiteral("a long hyperlink text that is wider than the field ever is");
  edit->resize(60, 20);
  edit->setText(text);
  EXPECT_EQ(edit->toolTip(), text);

  // The right button comes first and the selection is cleared before each click, so the selected
  // text can only come from the click being tested.
  for (Qt::MouseButton button : { Qt::RightButton, Qt::LeftButton }) {
    SCOPED_TRACE(int(button));
    edit->deselect();
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(edit, &click);
    // One comparison for both buttons: the whole text is selected after the left double click and
    // must not be after the right one.
    EXPECT_EQ(edit->selectedText() == text, button == Qt::LeftButton);
  }

  QWidget narrow;
  narrow.resize(80, 20);
  const QString elided = ElideToWidth(&narrow, text);
  EXPECT_LT(elided.size(), text.size());
  // U+2026 is the ellipsis character. With the first and last characters kept, the cut must lie in
  // the middle.
  EXPECT_TRUE(elided.contains(QChar(0x2026)));
  EXPECT_EQ(elided.front(), text.front());
  EXPECT_EQ(elided.back(), text.back());
}

TEST_F(PropertiesWindowTest, TypedTextBecomesAValueOfThePropertysType)
{
  select({ circle(1) });
  struct Case
  {
    const char* what;
    QString guid;
    // What the property holds now. The declared type is 0, so this value decides how the typed
    // text is read.
    CFxVariant current;
    const char* text;
    // An empty value means that the text could not be read as that type.
    CFxVariant expected;
  };
  OdCmColor red;
  red.setColorIndex(1);
  const double pi = 3.14159265358979323846;
  // One foot is 12 units, so 1' gives 12. The angle GUIDs turn degrees into radians: 90 becomes pi
  // / 2 and 180 becomes pi. 4.2 is refused for an integer and not rounded, and a collection takes
  // no typed text at all.
  const Case cases[] = {
    { "real", QString(), CFxVariant(1.0), "2.5", CFxVariant(2.5) },
    { "real with feet", QString(), CFxVariant(1.0), "1'", CFxVariant(12.0) },
    { "no real", QString(), CFxVariant(1.0), "x", CFxVariant() },
    { "angle", CFxPropertyType::kAngleGUID, CFxVariant(0.0), "90", CFxVariant(pi / 2) },
    { "orientation", CFxPropertyType::kOrientGUID, CFxVariant(0.0), "180", CFxVariant(pi) },
    { "no angle", CFxPropertyType::kAngleGUID, CFxVariant(0.0), "east-ish", CFxVariant() },
    { "text", QString(), CFxVariant(QStringLiteral("a")), "any text", CFxVariant(QStringLiteral("any text")) },
    { "integer", QString(), CFxVariant(1), "42", CFxVariant(42) },
    { "no integer", QString(), CFxVariant(1), "4.2", CFxVariant() },
    { "colour", QString(), CFxVariant(red), "red", CFxVariant(red) },
    { "no colour", QString(), CFxVariant(red), "orange", CFxVariant() },
    { "collection", QString(), CFxVariant(CFxVariantCollection()), "1", CFxVariant() },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CFxVariant current = c.current;
    const CFxPropertyDescriptionImpl d(QStringLiteral("P"), QStringLiteral("C"), PropertyTypeInfo(0, c.guid),
                                       [current](const OdDbObject*, const CFxVariant&) { return current; });
    const CFxVariant got = palette->ConvertText(QString::fromLatin1(c.text), &d);
    // Reals are compared with a tolerance because degrees pass through a conversion to radians;
    // the other types must match exactly.
    if (c.expected.GetType() == CFxVariant::kReal && got.GetType() == CFxVariant::kReal)
      EXPECT_NEAR(got.GetReal(), c.expected.GetReal(), 1e-12);
    else
      EXPECT_EQ(got, c.expected);
  }
}

TEST_F(PropertiesWindowTest, AFullTurnShowsAsTheAngleUnitsSay)
{
  select({ circle(1) });
  const double twoPi = 6.283185307179586;
  const CFxPropertyDescriptionImpl angle(QStringLiteral("A"), QStringLiteral("C"),
                                         PropertyTypeInfo(2, CFxPropertyType::kAngleGUID),
                                         [](const OdDbObject*, const CFxVariant&) { return CFxVariant(); });
  // The position in the list is the value of AUNITS. The same full turn is 360 degrees in units 0
  // and 1, 400 grads in 2 and 6.28 radians in 3, and it must not come out as 0.
  const char* const expected[] = { "360", "360d", "400g", "6.28r", "N 90d E" };
  for (int aunits = 0; aunits < 5; ++aunits) {
    SCOPED_TRACE(aunits);
    db->setAUNITS(OdInt16(aunits));
    db->setAUPREC(2);
    EXPECT_EQ(palette->ValueText(&angle, CFxVariant(twoPi)), QString::fromLatin1(expected[aunits]));
  }
  // Just short of a full turn goes through the formatter.
  db->setAUNITS(0);
  db->setAUPREC(0);
  // Rounded to no decimals, an angle 1e-9 radians short of the turn is 360 again. With 8 decimals
  // below, 1e-6 radians are about 0.0000573 degrees, so the text is about 359.9999427 and must
  // differ.
  EXPECT_EQ(palette->ValueText(&angle, CFxVariant(twoPi - 1e-9)), "360");
  db->setAUPREC(8);
  EXPECT_NE(palette->ValueText(&angle, CFxVariant(twoPi - 1e-6)), "360");
}

} // namespace

// ---- The combo boxes of the tool bars ---------------------------------------------------------

namespace {

// Adds helpers for boxes that work without the palette, on the same drawing, services and
// selection.
class ToolbarComboTest : public PropertiesWindowTest
{
protected:
  // Takes the drawing as a parameter because one test fills a second one. The table is open for
  // writing only during the call.
  OdDbObjectId addLayer(CFxDatabase* target, const char* name, bool frozen = false)
  {
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(target->getLayerTableId().openObject(OdDb::kForWrite));
    OdSmartPtr<OdDbLayerTableRecord> layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(QString::fromLatin1(name)));
    layer->setIsFrozen(frozen);
    return layers->add(layer.get());
  }
  // Takes ownership of the new box, makes it follow the current settings as a tool bar's box does,
  // and fills it at once. The boxes are never shown here, so no paint would do that.
  template <class Box>
  std::unique_ptr<Box> toolbarBox(Box* box)
  {
    std::unique_ptr<Box> owned(box);
    owned->SetFollowsCurrent(true);
    owned->Update();
    return owned;
  }
  static QStringList items(const QComboBox& box)
  {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
      texts << box.itemText(i);
    return texts;
  }
  // Chooses as a user would, by position in the list, after finding the position of the value. A
  // value that is missing fails with its text in the message.
  static void choose(CFxQtPropertyComboBoxBase& box, const CFxVariant& value)
  {
    const auto it = std::find(box.Values().begin(), box.Values().end(), value);
    ASSERT_NE(it, box.Values().end()) << value.GetString().toStdString();
    box.Choose(int(it - box.Values().begin()));
  }
  // Read from the variable and not from the box, so a box that only changes its own text is
  // noticed.
  QString currentLayer() const { return db->getSysVar(OdString(u"CLAYER"))->getString().qstr(); }
};

TEST_F(ToolbarComboTest, TheLayerBoxShowsTheCurrentLayerAndAChoiceSetsItAsOneUndoStep)
{
  addLayer(db.get(), "Walls");
  // Drawn before the choice, so it shows that setting the current layer leaves existing entities
  // alone.
  const OdDbObjectId drawn = line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  auto box = toolbarBox(new CFxQtLayerComboBox(nullptr, nullptr, true));
  EXPECT_EQ(items(*box), (QStringList{ "0", "Walls" }));
  EXPECT_EQ(box->currentText(), "0");

  choose(*box, CFxVariant(QStringLiteral("Walls")));
  EXPECT_EQ(currentLayer(), "Walls");
  EXPECT_EQ(box->currentText(), "Walls");
  EXPECT_EQ(OdDbEntity::cast(drawn.openObject().get())->layer(), OdString(u"0"));  // nothing selected: no entity moves

  // Drawing goes on the current layer.
  const OdDbObjectId next = line(OdGePoint3d(0, 1, 0), OdGePoint3d(1, 1, 0));
  // Appending alone does not put the line on the current layer; the defaults are what takes it
  // from the drawing, as a drawing command would.
  OdDbEntity::cast(next.openObject(OdDb::kForWrite).get())->setDatabaseDefaults(db.get());
  EXPECT_EQ(OdDbEntity::cast(next.openObject().get())->layer(), OdString(u"Walls"));

  // One U takes the line back, the next one the layer change, and no more.
  db->undo();
  // Two steps were made since the first line: the layer choice and the second line. After two
  // undos layer 0 is current again, and the first line must still exist.
  db->undo();
  EXPECT_EQ(currentLayer(), "0");
  EXPECT_FALSE(drawn.openObject().isNull());
}

TEST_F(ToolbarComboTest, WithAPickfirstSetTheLayerBoxShowsAndMovesTheSelectionNotTheCurrentLayer)
{
  addLayer(db.get(), "Walls");
  const OdDbObjectId a = line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdDbObjectId b = circle(2);
  OdDbEntity::cast(b.openObject(OdDb::kForWrite).get())->setLayer(OdString(u"Walls"));
  // Set without refreshing the palette; the box reads the selection in its own update.
  document.input.ids = { a, b };
  auto box = toolbarBox(new CFxQtLayerComboBox(nullptr, nullptr, true));
  // The line is on 0 and the circle on Walls, so no single layer can be shown.
  EXPECT_EQ(box->currentText(), "*VARIES*");

  choose(*box, CFxVariant(QStringLiteral("Walls")));
  EXPECT_EQ(OdDbEntity::cast(a.openObject().get())->layer(), OdString(u"Walls"));
  EXPECT_EQ(currentLayer(), "0");
  EXPECT_EQ(box->currentText(), "Walls");
  // The undo gives the line its layer 0 back, while the circle, which was on Walls before the
  // choice, stays there.
  db->undo();
  EXPECT_EQ(OdDbEntity::cast(a.openObject().get())->layer(), OdString(u"0"));
  EXPECT_EQ(OdDbEntity::cast(b.openObject().get())->layer(), OdString(u"Walls"));
}

// A variable's change invalidates the controls whose state may come from it; the undo action
// and the macro box show nothing that comes from a variable, and a script's every shown line
// (LASTPROMPT) leaves them alone.
TEST_F(ToolbarComboTest, AVariableInvalidatesTheLayerBoxButNotTheUndoActionOrTheMacroBox)
{
  auto box = toolbarBox(new CFxQtLayerComboBox(nullptr, nullptr, true));
  CFxUndoRedoControl undo(nullptr, false);
  CFxQtMacroComboBox macros(nullptr, nullptr, true, true);
  // The calls that tell of a variable's change belong to the implementation class and not to the
  // general editor interface.
  auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor());
  ASSERT_NE(editor, nullptr);
  for (const char16_t* name : { u"LASTPROMPT", u"OSMODE" }) {
    // Makes the box valid again for each name, since the notification of the round before has
    // invalidated it.
    box->Update();
    ASSERT_TRUE(box->IsValid() && undo.IsValid() && macros.IsValid());
    // Only the notifications are sent, in the order of a real change; the variable itself keeps
    // its value.
    editor->fire_sysVarWillChange(db.get(), OdString(name));
    editor->fire_sysVarChanged(db.get(), OdString(name));
    EXPECT_FALSE(box->IsValid()) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(undo.IsValid()) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(macros.IsValid()) << QString::fromUtf16(name).toStdString();
  }
}

TEST_F(ToolbarComboTest, TheLayerBoxFollowsNewLayersAndTheActiveDrawing)
{
  auto box = toolbarBox(new CFxQtLayerComboBox(nullptr, nullptr, true));
  addLayer(db.get(), "Added");
  EXPECT_FALSE(box->IsValid());  // the list is made again at the next paint
  box->Update();
  EXPECT_TRUE(items(*box).contains("Added"));

  CFxDatabaseImplPtr other = EngineDatabaseScope::newDatabase();
  other->setSysVar(OdString(u"CLAYER"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"0")).get());
  const OdDbObjectId there = addLayer(other.get(), "Elsewhere");
  // The second drawing gets a current layer that the first one does not have, so the box cannot
  // show the right name by still reading the old drawing.
  other->setCLAYER(there);
  PaletteDocument second;
  second.db = other.get();
  services.documents.documents = { &document, &second };
  services.documents.active = &second;
  // Called by hand, because setting the active pointer in the test services tells nobody.
  box->DocumentActivated(&second);
  EXPECT_FALSE(box->IsValid());
  box->Update();
  EXPECT_EQ(items(*box), (QStringList{ "0", "Elsewhere" }));
  EXPECT_EQ(box->currentText(), "Elsewhere");
  services.documents.active = &document;
  // The box would otherwise be destroyed last, as it was declared first, after the second drawing
  // it now shows. It goes here while that drawing still exists.
  box.reset();
}

// Each box of the tool bars shows its variable's value and a choice sets that variable.
TEST_F(ToolbarComboTest, EachBoxShowsAndSetsItsCurrentVariable)
{
  OdCmColor red;
  red.setColorIndex(1);
  struct Case
  {
    const char* what;
    // Makes the box when its turn comes, so each case starts with a new one.
    std::function<CFxQtPropertyComboBoxBase*()> make;
    CFxVariant chosen;
    // Looks at the drawing's own variable, apart from what the box shows.
    std::function<bool()> set;
    QString shownBefore;
  };
  const Case cases[] = {
    { "colour", [] { return new CFxQtPropertyColorComboBox(nullptr, nullptr, nullptr, true); }, CFxVariant(red),
      [&] { return db->getCECOLOR() == 1; }, "ByLayer" },
    { "linetype", [] { return new CFxQtLineTypeComboBox(nullptr, nullptr, true); }, CFxVariant(QStringLiteral("Continuous")),
      [&] { return db->getSysVar(OdString(u"CELTYPE"))->getString() == OdString(u"Continuous"); }, "ByLayer" },
    { "lineweight", [] { return new CFxQtStandardLineWeightCombobox(nullptr, nullptr); }, CFxVariant(50),
      [&] { return db->getCELWEIGHT() == 50; }, "ByLayer" },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = toolbarBox(c.make());
    EXPECT_EQ(box->currentText(), c.shownBefore);
    choose(*box, c.chosen);
    EXPECT_TRUE(c.set());
    // The row shown after the choice must stand for the chosen value, which also checks that
    // values and items are in the same order.
    EXPECT_EQ(box->Values()[size_t(box->currentIndex())], c.chosen);
  }
}

// The style boxes list the drawing's styles and make a choice current; with a pickfirst set
// they go on showing (and setting) the current style, and a tool bar's box shows nothing where
// the selection's values differ.
TEST_F(ToolbarComboTest, TheStyleBoxesShowAndSetTheCurrentStyle)
{
  {
    // The tables and records are opened in a block of their own and closed at its end, before the
    // boxes read them.
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject(OdDb::kForWrite));
    OdSmartPtr<OdDbTextStyleTableRecord> notes = OdDbTextStyleTableRecord::createObject();
    notes->setName(OdString(u"Notes"));
    styles->add(notes.get());
    OdDbSymbolTablePtr dims = OdDbSymbolTable::cast(db->getDimStyleTableId().openObject(OdDb::kForWrite));
    OdSmartPtr<OdDbDimStyleTableRecord> metric = OdDbDimStyleTableRecord::createObject();
    metric->setName(OdString(u"Metric"));
    dims->add(metric.get());
  }
  const OdDbObjectId a = line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  struct Case
  {
    const char* what;
    std::function<CFxQtPropertyComboBoxBase*()> make;
    QString chosen;
    std::function<OdDbObjectId()> current;
  };
  const Case cases[] = {
    { "text style", [] { return new CFxQtTextStyleCombobox(nullptr, nullptr, true); }, "Notes",
      [&] { return db->getTEXTSTYLE(); } },
    { "dimension style", [] { return new CFxQtDimStyleCombobox(nullptr, nullptr, true); }, "Metric",
      [&] { return db->getDIMSTYLE(); } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left the line selected; this one needs to start without a selection to see
    // the current style.
    document.input.ids.clear();
    auto box = toolbarBox(c.make());
    ASSERT_TRUE(items(*box).contains(c.chosen)) << items(*box).join(',').toStdString();
    const QString before = box->currentText();
    EXPECT_FALSE(before.isEmpty()) << "the current style is shown";
    document.input.ids = { a };
    box->Update();
    EXPECT_EQ(box->currentText(), before) << "a selection does not hide the current style";
    choose(*box, CFxVariant(c.chosen));
    EXPECT_EQ(box->currentText(), c.chosen);
    // The variable holds the id of a style record, so the name is read through it.
    EXPECT_EQ(OdDbSymbolTableRecord::cast(c.current().openObject().get())->getName(), OdString(c.chosen));
    db->undo();
    // The undo changes the drawing, and the box is updated by hand before its text is read again.
    box->Update();
    EXPECT_EQ(box->currentText(), before) << "one undo step";
  }
  document.input.ids.clear();

  // A layer box as a tool bar makes it: differing layers show an empty text.
  addLayer(db.get(), "Walls");
  const OdDbObjectId b = circle(2);
  OdDbEntity::cast(b.openObject(OdDb::kForWrite).get())->setLayer(OdString(u"Walls"));
  document.input.ids = { a, b };
  auto layers = toolbarBox(new CFxQtDetailedLayerComboBox(nullptr, nullptr, true));
  // An empty text replaces the default "*VARIES*" seen in the test of the pickfirst set.
  layers->SetVARIESString(QString());
  layers->Update();
  EXPECT_EQ(layers->currentText(), QString());
  // The entry for differing values is the last item of the list, and it is the selected one even
  // when its text is empty.
  EXPECT_EQ(layers->currentIndex(), layers->count() - 1);
  document.input.ids.clear();
}

// The colour box whose dialog gave a true colour.
class ColourBox : public CFxQtPropertyColorComboBox
{
public:
  // Built as for a tool bar. The using declaration below makes SetCurrentValue callable from the
  // test, so that a value outside the list can be tried.
  ColourBox() : CFxQtPropertyColorComboBox(nullptr, nullptr, nullptr, true) {}
  using CFxQtPropertyColorComboBox::SetCurrentValue;
};

// Lets the test set a layer by name without going through the list, as happens when a layer has
// gone since the list was filled.
class LayerBox : public CFxQtLayerComboBox
{
public:
  LayerBox() : CFxQtLayerComboBox(nullptr, nullptr, true) {}
  using CFxQtLayerComboBox::SetCurrentValue;
};

TEST_F(ToolbarComboTest, AValueTheVariableCannotTakeChangesNothingAndSaysWhy)
{
  auto colour = toolbarBox(new ColourBox);
  OdCmColor rgb;
  // A true colour has no colour index, and the variable checked below holds one, so the call must
  // return false and leave 256 in place.
  rgb.setRGB(10, 20, 30);
  services.printed.clear();
  EXPECT_FALSE(colour->SetCurrentValue(db.get(), CFxVariant(rgb)));
  EXPECT_EQ(db->getCECOLOR(), 256);
  // Exactly one message: the refusal is explained, and not twice.
  EXPECT_EQ(services.printed.size(), 1);

  // A layer the drawing does not have (gone since the list was made).
  auto layer = toolbarBox(new LayerBox);
  services.printed.clear();
  // The name was never in the drawing, which to the box is the same as a layer that has gone.
  EXPECT_FALSE(layer->SetCurrentValue(db.get(), CFxVariant(QStringLiteral("Gone"))));
  EXPECT_EQ(services.printed.size(), 1);
}

}  // namespace
