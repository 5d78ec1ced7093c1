// Editing a note in place: the keys typed go to the note tracker; Enter writes the text, a click
// in the drawing or Esc leaves the note as it was; without a drawing nothing is edited. The
// commands-base library reaches it through the program's gate.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <functional>
#include "CFxEventFilter.h"
#include "CFxHitTestInfo.h"
#include "CFxNoteEditorTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxVEXILQTGateImpl.h"
#include "FakeUserIOSite.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdEdCommandContext.h"

namespace {

// The shared fixture: one text reading "Old" in a fresh metric database, with a fake site and a
// prompt engine on top. The member order matters: the engine is built with the site's address, so
// the site is declared first and destroyed after it.
struct NoteDocument
{
  NoteDocument()
  {
    db = OdDbDatabase::createObject();
    db->initialize(OdDb::kMetric);
    // The site gets a plain pointer; the smart pointer in this fixture keeps the database alive.
    site.database = db.get();
    note = OdDbText::createObject();
    note->setTextString(OdString(u"Old"));
    note->setPosition(OdGePoint3d(5, 5, 0));
    // Both pointers name the same object: the engine is given the entity, while the tests read the
    // text back through the note.
    entity = note;
  }
  // sendEvent delivers synchronously, so the effect of the key can be checked as soon as this
  // returns.
  void Key(int key, const QString& text = QString(), QObject* to = nullptr)
  {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to ? to : &site.view, &e);
  }
  void Type(const QString& text)
  {
    // One key press per UTF-16 code unit: a character made of two units would arrive as two
    // halves, so such text needs a key event of its own.
    for (QChar c : text)
      Key(Qt::Key_unknown, QString(c));
  }
  // Takes drawing coordinates and sends only the left button's press, without a move or a release.
  void Click(double x, double y)
  {
    const QPointF p(site.Pixel(x, y));
    QMouseEvent press(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&site.view, &press);
  }
  // Runs one whole edit and returns its status. The callback has to end the editing itself, since
  // EditNote returns only after that.
  int Edit(std::function<void()> whileEditing, std::vector<CFxTracker*>* extra = nullptr)
  {
    // Queued before the blocking call, so that the event loop of the wait inside EditNote runs it.
    QTimer::singleShot(0, whileEditing);
    return io.EditNote(entity, 1, 2, extra, false);
  }
  QString Text() const { return note->textString().qstr(); }

  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
  OdDbDatabasePtr db;
  OdDbTextPtr note;
  OdDbEntityPtr entity;
};

// A tracker of the caller's that draws while the note is edited.
struct Marker : CFxTracker
{
  QString Name() const override { return QStringLiteral("Marker"); }
  void Draw(QPainter&, const QTransform&) const override {}
};

}  // namespace

TEST(CFxUserIONote, EnterWritesTheTypedTextIntoTheNote)
{
  NoteDocument d;
  Marker marker;
  std::vector<CFxTracker*> extra{ &marker };
  bool shown = false, pending = false;
  const int status = d.Edit([&] {
    shown = ShowsTracker(d.io, "CFxNoteEditorTracker") && ShowsTracker(d.io, "Marker");
    pending = d.io.IsPending();
    // Two Backspaces cut "Old" to "O"; the typed "nly é" then makes "Only é".
    d.Key(Qt::Key_Backspace);
    d.Key(Qt::Key_Backspace);
    d.Type(QStringLiteral("nly é"));
    EXPECT_EQ(d.Text(), QStringLiteral("Old")) << "the note changes only when the editing is accepted";
    d.Key(Qt::Key_Return);
  }, &extra);
  EXPECT_EQ(status, 5100);
  EXPECT_EQ(d.Text(), QStringLiteral("Only é"));
  EXPECT_TRUE(shown) << "the note tracker and the caller's trackers draw while the note is edited";
  EXPECT_TRUE(pending);
  // Nothing is left behind: the caller's list as given, no tracker, no wait, no frame.
  EXPECT_EQ(extra, (std::vector<CFxTracker*>{ &marker }));
  EXPECT_TRUE(d.io.Trackers().empty());
  EXPECT_FALSE(d.io.IsPending());
  EXPECT_EQ(CFxEventFilter::Instance().LoopCount(), 0);
  // One frame is also the count after an edit that is refused outright.
  EXPECT_EQ(d.io.FrameCount(), 1);
}

// The trackers of the editing hear that input begins and that it ends, as at every other wait:
// the program's notices, neither mouse nor key events, as many as a point prompt's trackers hear.
TEST(CFxUserIONote, TheTrackersHearThatInputBeginsAndEndsAsAtEveryWait)
{
  struct Listener : CFxTracker
  {
    QString Name() const override { return QStringLiteral("Listener"); }
    void Update(CFxTrackerContext*, CFxHitTestInfo* event) override
    {
      // A null event is no notice, hence the check before its kind is asked.
      if (event && !event->IsMouseEvent() && !event->IsKeyEvent())
        ++notices;
    }
    int notices = 0;
  } listener;
  std::vector<CFxTracker*> extra{ &listener };
  // A point prompt's wait: what every wait tells its trackers.
  NoteDocument d;
  int textWaiting = -1;
  QTimer::singleShot(0, [&] {
    // Read before the answer is posted, so the count holds only what was told up to the wait.
    textWaiting = listener.notices;
    d.io.PostInput(QStringLiteral("1,2\n"));
  });
  OdGePoint3d point;
  ASSERT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, point, nullptr, QString(), &extra), 5100);
  const int textTotal = listener.notices;
  // If both counts were equal, the comparison of the totals below would show nothing about the end
  // of input.
  ASSERT_GT(textTotal, textWaiting) << "a wait tells its end";
  for (const bool cancel : { false, true }) {
    SCOPED_TRACE(cancel ? "Esc" : "Enter");
    // The listener outlives both passes, so each one counts from zero.
    listener.notices = 0;
    // No count can be -1, so a callback that did not run fails the comparison.
    int whileWaiting = -1;
    d.Edit([&] {
      whileWaiting = listener.notices;
      d.Key(cancel ? Qt::Key_Escape : Qt::Key_Return);
    }, &extra);
    EXPECT_EQ(whileWaiting, textWaiting) << "input begins before the wait";
    EXPECT_EQ(listener.notices, textTotal) << "and ends after it";
  }
}

TEST(CFxUserIONote, AClickOrEscEndsTheEditingWithTheNoteUnchanged)
{
  struct Case { const char* name; std::function<void(NoteDocument&)> end; int status; };
  const Case cases[] = {
    { "click", [](NoteDocument& d) { d.Click(20, 20); }, 5000 },
    { "Esc", [](NoteDocument& d) { d.Key(Qt::Key_Escape); }, -5002 },
    { "Esc typed at the command line", [](NoteDocument& d) { d.io.PostInput(QString(CFxInputQueue::kCancel)); }, -5002 },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture per case, so no text or queued input carries over from the case before.
    NoteDocument d;
    const int status = d.Edit([&] {
      // Typed first, so an unchanged note proves that the edit was discarded and not that nothing
      // had been entered.
      d.Type(QStringLiteral("abc"));
      // Other text queued for the document answers nothing here: the editing goes on, and the
      // next wait ends it.
      d.io.PostInput(QStringLiteral("LINE\n"));
      // A second timer lets the event loop turn once more, so the queued text is met before the
      // ending arrives.
      QTimer::singleShot(0, [&] { c.end(d); });
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(d.Text(), QStringLiteral("Old"));
    EXPECT_TRUE(d.io.Trackers().empty());
  }
}

TEST(CFxUserIONote, NothingIsEditedWithoutADrawingOrForAnEntityThatIsNoText)
{
  NoteDocument d;
  d.site.database = nullptr;
  EXPECT_EQ(d.io.EditNote(d.entity, 0, 0, nullptr, false), -5001) << "an edit without a drawing is no success";
  EXPECT_EQ(d.io.FrameCount(), 1);
  EXPECT_EQ(CFxEventFilter::Instance().LoopCount(), 0);

  // With the drawing back, the refusals that follow can only come from the entity.
  d.site.database = d.db.get();
  OdDbEntityPtr line = OdDbLine::createObject();
  EXPECT_EQ(d.io.EditNote(line, 0, 0, nullptr, false), -5001);
  EXPECT_TRUE(d.site.TakeOutput().contains(QStringLiteral("Only a single-line text can be edited in place.")));
  OdDbEntityPtr none;
  EXPECT_EQ(d.io.EditNote(none, 0, 0, nullptr, false), -5001);
  EXPECT_EQ(d.Text(), QStringLiteral("Old"));
}

// Drives the tracker directly, without an event loop: HandleKey returns 5000 while the editing
// goes on and 5100 once the text is accepted.
TEST(CFxNoteEditorTracker, KeysChangeTheTextAtItsEnd)
{
  OdDbTextPtr note = OdDbText::createObject();
  note->setTextString(OdString(u"A"));
  CFxNoteEditorTracker tracker(OdDbEntityPtr(note), 0, OdGePlane::kXYPlane, false, 0);
  const auto key = [&](int k, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return tracker.HandleKey(QKeyEvent(QEvent::KeyPress, k, mods, text));
  };
  EXPECT_EQ(key(Qt::Key_unknown, QString::fromUtf8("\xF0\x9F\x99\x82")), 5000);  // one character, two code units
  EXPECT_EQ(key(Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier), 5000);     // a shortcut types nothing
  EXPECT_EQ(key(Qt::Key_Tab, QStringLiteral("\t")), 5000);                       // nor does a control character
  EXPECT_EQ(tracker.Text(), QString::fromUtf8("A\xF0\x9F\x99\x82"));
  key(Qt::Key_Backspace);
  EXPECT_EQ(tracker.Text(), QStringLiteral("A")) << "Backspace removes the whole character";
  key(Qt::Key_Backspace);
  // The press before removed the "A"; this one meets an empty text and must leave it empty.
  key(Qt::Key_Backspace);
  EXPECT_EQ(tracker.Text(), QString());
  EXPECT_EQ(note->textString().qstr(), QStringLiteral("A"));
  // The keypad's Enter accepts as Return does in the tests above.
  EXPECT_EQ(key(Qt::Key_Enter), 5100);
  EXPECT_EQ(note->textString().qstr(), QString()) << "an emptied text is written as typed";

  CFxNoteEditorTracker notText(OdDbEntityPtr(OdDbLine::createObject()), 0, OdGePlane::kXYPlane, false, 0);
  EXPECT_FALSE(notText.IsEditable());
  // Return gives 5000 here, not 5100: with no text to edit, nothing is accepted.
  EXPECT_EQ(notText.HandleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier)), 5000);
}

TEST(CFxVEXILQTGateImpl, TheCommandsDocumentInputEditsTheNote)
{
  struct Context : OdEdCommandContext
  {
    // Reference counting does nothing because the context lives on the stack.
    void addRef() override {}
    void release() override {}
    OdEdUserIO* userIO() override { return io; }
    OdRxObject* baseDatabase() override { return nullptr; }
    // Null at first, so the second refusal below covers a context that has no input.
    OdEdUserIO* io = nullptr;
  };
  NoteDocument d;
  Context context;
  CFxVEXILQTGateImpl gate;
  CFxVEXILQTGate::SetGate(&gate);
  // The registered pointer is to a local object; clearing it on every way out keeps later tests
  // from reaching a destroyed gate.
  const auto unregister = qScopeGuard([] { CFxVEXILQTGate::SetGate(nullptr); });

  // No input that edits notes: refused, nothing edited.
  EXPECT_EQ(CFxVEXILQTGate::RequestEditNote(nullptr, d.entity, 0, 0, nullptr, false), -5001);
  EXPECT_EQ(CFxVEXILQTGate::RequestEditNote(&context, d.entity, 0, 0, nullptr, false), -5001);

  context.io = &d.io;
  // Queued first because the request blocks until the edit ends; "Old" plus "!" gives "Old!".
  QTimer::singleShot(0, [&] {
    d.Type(QStringLiteral("!"));
    d.Key(Qt::Key_Return);
  });
  EXPECT_EQ(CFxVEXILQTGate::RequestEditNote(&context, d.entity, 0, 0, nullptr, false), 5100);
  EXPECT_EQ(d.Text(), QStringLiteral("Old!"));

  CFxVEXILQTGate::SetGate(nullptr);
  EXPECT_EQ(CFxVEXILQTGate::RequestEditNote(&context, d.entity, 0, 0, nullptr, false), -5001) << "no gate registered";
}
