/*
 * Checks what a document window does with dropped files, its close button and certain keys. A drop
 * is judged by file extension, by whether a command runs and by which commands are registered, and
 * then becomes a command recorded in services.sent or a refusal recorded in services.printed.
 * Geometry dragged from a drawing travels differently: the command gets a token that
 * CFxGeometryDropTable resolves only while the drop lasts. The fixture supplies one open, active
 * document and empty files in a temporary folder; tests that swap the frame or the timing switch
 * put it back themselves.
 */
#include "CFxDocumentWindowImpl.h"
#include "CFxDropRouting.h"
#include "CFxGeometryDropTable.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxMainFrame.h"
#include "EngineDatabaseScope.h"
#include "MainWindowTestServices.h"
#include "RegisteredCommands.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <utility>
#include <gtest/gtest.h>

namespace {

// A document window whose drop handler the tests call as the toolkit does.
class DropTarget : public CFxDocumentWindowImpl
{
public:
    using CFxDocumentWindowImpl::CFxDocumentWindowImpl;
    // Goes straight to the handler with no drag enter before it, so the handler has to judge the
    // files by itself.
    void Drop(QDropEvent* e) { dropEvent(e); }
};

// Each test starts with one active document and both inserting commands registered; a test that
// needs them missing resets inserting.
class DocumentWindowDrops : public ::testing::Test
{
protected:
    EngineDatabaseScope engine;
    MainWindowTestServices services;
    FakeDocument document{ 3 };
    QTemporaryDir dir;
    // The command modules' commands that insert a drawing and attach a picture.
    std::unique_ptr<RegisteredCommands> inserting =
        std::make_unique<RegisteredCommands>(QStringList{ "-INSERTBLOCK", "-ATTACHIMAGE" });

    void SetUp() override
    {
        services.documents.documents = { &document };
        services.documents.active = &document;
    }
    // Creates an empty file and returns its path. The name alone decides how a drop is treated in
    // these tests, so no content is written.
    QString file(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
    // The caller owns the result. The text is set only when given, because it is what marks a drag
    // as geometry rather than as plain files.
    static QMimeData* mimeOf(const QStringList& paths, const QString& text = QString())
    {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        mime->setUrls(urls);
        if (!text.isEmpty())
            mime->setText(text);
        return mime;
    }
    // The event does not own its data, so the data is deleted here, after the handler has
    // returned.
    void drop(DropTarget& window, QMimeData* mime, Qt::DropActions actions = Qt::CopyAction)
    {
        QDropEvent event(QPointF(5, 5), actions, mime, Qt::NoButton, Qt::NoModifier);
        window.Drop(&event);
        delete mime;
    }
};

TEST_F(DocumentWindowDrops, AcceptsDragsByExtensionWhileNoCommandRuns)
{
    CFxDocumentWindowImpl window(&document);
    struct Case { QStringList files; bool accepted; };
    // Extensions count in either case, and one usable file among several is enough to accept the
    // drag, as notes.txt with a.dxf shows.
    const std::vector<Case> cases = {
        { { "PLAN.DXF" }, true },  { { "a.dwg" }, true },   { { "a.lsp" }, true },
        { { "a.scr" }, true },     { { "a.mcr" }, true },   { { "a.dgn" }, true },
        { { "a.JPG" }, true },     { { "a.gif" }, true },   { { "notes.txt" }, false },
        { { "notes.txt", "a.dxf" }, true },                 { { "noextension" }, false },
    };
    for (const Case& c : cases) {
        QStringList paths;
        for (const QString& f : c.files)
            paths << file(f);
        std::unique_ptr<QMimeData> mime(mimeOf(paths));
        EXPECT_EQ(window.CanAcceptDrop(mime.get()), c.accepted) << c.files.join(',').toStdString();
    }
    // The folder is tried while the document is still idle, so the refusal comes from its being a
    // folder and not from a running command.
    std::unique_ptr<QMimeData> folder(mimeOf({ dir.path() }));
    EXPECT_FALSE(window.CanAcceptDrop(folder.get()));
    document.idle = false;
    std::unique_ptr<QMimeData> busy(mimeOf({ file("a.dxf") }));
    EXPECT_FALSE(window.CanAcceptDrop(busy.get()));
}

TEST_F(DocumentWindowDrops, EachKindOfFileRunsItsCommand)
{
    DropTarget window(&document);
    const QString dwg = file("a.DWG"), dgn = file("b.dgn"), scr = file("c.scr"), png = file("d.png");
    // The quote and the backslash in this name both have to be escaped inside the LISP string.
    const QString lsp = file("we\"ird\\name.lsp");
    drop(window, mimeOf({ dwg }));
    drop(window, mimeOf({ dgn }));
    drop(window, mimeOf({ scr }));
    drop(window, mimeOf({ png }));
    drop(window, mimeOf({ lsp }));
    drop(window, mimeOf({ dwg, scr }));   // several files: nothing
    // Six drops give five commands, since the last one carries two files. The assertion stops the
    // test before the indexing below can run past the list.
    ASSERT_EQ(services.sent.size(), 5);
    EXPECT_EQ(services.sent[0], "_-INSERTBLOCK|" + dwg);
    EXPECT_EQ(services.sent[1], "_-INSERTBLOCK|" + dgn);
    EXPECT_EQ(services.sent[2], "_LOADSCRIPT|" + scr);
    EXPECT_EQ(services.sent[3], "_-ATTACHIMAGE|" + png);
    // Backslashes are doubled first; the other order would double the ones just put before the
    // quotes. The name we"ird\name.lsp becomes we\"ird\\name.lsp.
    QString escaped = lsp;
    escaped.replace("\\", "\\\\").replace("\"", "\\\"");
    EXPECT_EQ(services.sent[4], "(LOAD \"" + escaped + "\")\n");
}

// Without the commands that insert drawings and attach pictures, such files are refused from
// the drag on, and one dropped all the same is not inserted but named on the command line; LISP
// files and scripts are still taken.
TEST_F(DocumentWindowDrops, DrawingsAndPicturesAreRefusedWhileNoCommandInsertsThem)
{
    DropTarget window(&document);
    const QString dxf = file("plan.dxf"), png = file("photo.png"), lsp = file("tool.lsp"), scr = file("run.scr");
    struct Case { QStringList registered; QString file; bool accepted; };
    const std::vector<Case> cases = {
        { {}, dxf, false },                    { {}, png, false },
        { {}, lsp, true },                     { {}, scr, true },
        { { "-INSERTBLOCK" }, dxf, true },     { { "-INSERTBLOCK" }, png, false },
        { { "-ATTACHIMAGE" }, png, true },     { { "-ATTACHIMAGE" }, file("old.dgn"), false },
    };
    // The fixture's registrations must go first, or the rows with an empty list would still find
    // both commands.
    inserting.reset();
    for (const Case& c : cases) {
        // Lives for one turn of the loop, so each row sees just its own commands and the drops
        // after the loop see neither.
        RegisteredCommands registered(c.registered);
        std::unique_ptr<QMimeData> mime(mimeOf({ c.file }));
        EXPECT_EQ(window.CanAcceptDrop(mime.get()), c.accepted)
            << c.file.toStdString() << " with " << c.registered.join(',').toStdString();
    }
    // Geometry dragged from a drawing has a command of its own: it is still taken.
    std::unique_ptr<QMimeData> geometry(mimeOf({ dxf }, "._DROPGEOMETRY"));
    EXPECT_TRUE(window.CanAcceptDrop(geometry.get()));
    services.sent.clear();
    services.printed.clear();
    for (const QString& path : { dxf, png }) {
        auto* mime = mimeOf({ path });
        // The event is built here instead of through drop(), because its accepted state is read
        // after the handler returns.
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
        window.Drop(&event);
        EXPECT_FALSE(event.isAccepted()) << path.toStdString();
        delete mime;
    }
    EXPECT_TRUE(services.sent.isEmpty()) << services.sent.join(' ').toStdString();
    ASSERT_EQ(services.printed.size(), 2);
    // The two messages differ in their verb: a drawing is inserted, a picture attached.
    EXPECT_EQ(services.printed[0],
              "\n" + QDir::toNativeSeparators(dxf) + " cannot be inserted: this build has no command that inserts drawings.");
    EXPECT_EQ(services.printed[1],
              "\n" + QDir::toNativeSeparators(png) + " cannot be attached: this build has no command that attaches pictures.");
}

TEST(CFxDropRouting, AnEscapedPathReadsBackAsTheSamePath)
{
    // A LISP-like reader of string literals: backslash takes the next character as it is.
    const QStringList paths = { "C:\\dir\\a.lsp", "/home/u/\"q\".lsp", "x\\\"y", "\\" };
    for (const QString& path : paths) {
        // A lone backslash is the hardest case: left as it is, it would escape the closing quote
        // and the literal would never end.
        const QString literal = CFxDropRouting::LispString(path);
        ASSERT_TRUE(literal.startsWith('"') && literal.endsWith('"'));
        QString read;
        bool closed = false;
        // Starts at 1 to step over the opening quote.
        for (int i = 1; i < literal.size(); ++i) {
            const QChar c = literal.at(i);
            // The bound keeps the reader from taking a character past the end when a backslash
            // comes last.
            if (c == '\\' && i + 1 < literal.size()) {
                read += literal.at(++i);
            } else if (c == '"') {
                // The first unescaped quote must be the last character; an earlier one would cut
                // the path short and leave the rest to be read as code.
                closed = i == literal.size() - 1;
                break;
            } else {
                read += c;
            }
        }
        EXPECT_TRUE(closed) << literal.toStdString();
        EXPECT_EQ(read, path);
    }
}

TEST_F(DocumentWindowDrops, GeometryDropsCarryATokenThatOnlyLivesDuringTheDrop)
{
    DropTarget window(&document);
    const QString dwg = file("dragged.dwg");
    // Without an input point manager the drop has no place: nothing is sent.
    {
        auto* mime = mimeOf({ dwg }, "._DROPGEOMETRY");
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
        window.Drop(&event);
        delete mime;
        EXPECT_TRUE(services.sent.isEmpty());
    }
    FakeInput input;
    // This point comes back in the command as "P:3,4,0".
    input.SetPrimaryPoint(OdGePoint3d(3, 4, 0));
    document.input = &input;
    for (const auto& [action, kind] : { std::pair{ Qt::MoveAction, QString("MOVE") },
                                        std::pair{ Qt::CopyAction, QString("COPY") } }) {
        // The marker is in lower case here and upper case above; either way the command sent is
        // the upper-case one.
        auto* mime = mimeOf({ dwg }, "._dropgeometry");
        QDropEvent event(QPointF(5, 5), action, mime, Qt::NoButton, Qt::NoModifier);
        event.setDropAction(action);
        window.Drop(&event);
        delete mime;
        ASSERT_FALSE(services.sent.isEmpty());
        const QStringList items = services.sent.last().split('|');
        // The items are the command, the file, the point, MOVE or COPY, and the token. The command
        // keeps a trailing space.
        ASSERT_EQ(items.size(), 5);
        EXPECT_EQ(items[0], "._DROPGEOMETRY ");
        EXPECT_EQ(items[1], dwg);
        EXPECT_EQ(items[2], "P:3,4,0");
        EXPECT_EQ(items[3], kind);
        // The last item is no address and finds nothing once the drop is over.
        EXPECT_FALSE(items[4].startsWith("0x"));
        EXPECT_EQ(CFxGeometryDropTable::Find(items[4]), nullptr);
    }
}

TEST(CFxGeometryDropTable, ALiveTokenFindsItsDataAndAForgedOneNothing)
{
    QMimeData data;
    QString token;
    {
        // The scope registers the data for as long as it lives. The copied token string outlasts
        // it, so the lookup after the block shows that the entry itself is gone.
        CFxGeometryDropTable::Scope live(&data);
        token = live.Token();
        EXPECT_EQ(CFxGeometryDropTable::Find(token), &data);
        // The address of the live data, written in hexadecimal, is not accepted in place of the
        // token.
        EXPECT_EQ(CFxGeometryDropTable::Find(QStringLiteral("%1").arg(quintptr(&data), 0, 16)), nullptr);
    }
    EXPECT_EQ(CFxGeometryDropTable::Find(token), nullptr);
}

TEST_F(DocumentWindowDrops, TheCloseButtonClosesTheActiveDocumentAndActivatesAnother)
{
    FakeDocument other(7);
    services.documents.documents.push_back(&other);
    CFxDocumentWindowImpl activeWindow(&document);
    CFxDocumentWindowImpl otherWindow(&other);
    // close() returns false because the window stays for now and a command is sent instead. The
    // window of an inactive document activates that document, here number 7; the active one's
    // window sends _CLOSE. Both cancel twice first.
    EXPECT_FALSE(otherWindow.close());
    EXPECT_FALSE(activeWindow.close());
    ASSERT_EQ(services.sent.size(), 2);
    EXPECT_EQ(services.sent[0], "^C|^C|_SETACTIVEDOCUMENT|_NU|7");
    EXPECT_EQ(services.sent[1], "^C|^C|_CLOSE");
    // A closing document's window closes without a command.
    other.alive = false;
    auto* closing = new CFxDocumentWindowImpl(&other);
    EXPECT_TRUE(closing->close());
    EXPECT_EQ(services.sent.size(), 2);
}

} // namespace

namespace {

// A command line that records the keys it gets; on its first key it may send one more arrow
// key to the document window, as a key repeat arriving during the delivery would.
class KeyRecordingLine : public QWidget
{
public:
    QList<int> keys;
    QWidget* echoTo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        keys << e->key();
        // echoTo is cleared before the key is sent, so there is one echo at most; otherwise a
        // window that passed the key on would bring it back here without end.
        if (QWidget* target = std::exchange(echoTo, nullptr)) {
            QKeyEvent again(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &again);
        }
    }
};

// A main frame that has a command line and nothing else; its other parts are null.
class LineOnlyFrame : public CFxMainFrame
{
public:
    QWidget* line = nullptr;
    QWidget* GetMainWindow() override { return nullptr; }
    QMenuBar* GetMenuBar() override { return nullptr; }
    CFxStatusBar* GetStatusBar() override { return nullptr; }
    QWidget* GetCommandLine() override { return line; }
};

TEST_F(DocumentWindowDrops, ArrowKeysInTheDrawingGoToTheCommandLineOnceAtATime)
{
    KeyRecordingLine line;
    LineOnlyFrame frame;
    frame.line = &line;
    services.frame = &frame;
    CFxDocumentWindowImpl window(&document);
    for (int key : { int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Up), int(Qt::Key_Down) }) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
    }
    EXPECT_EQ(line.keys, (QList<int>{ Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down }));
    // An arrow key reaching the window while one is being delivered is dropped.
    line.keys.clear();
    // Up reaches the line, which records it and sends Down to the window before returning. The
    // window is still delivering Up, so Down never arrives and the list holds Up alone.
    line.echoTo = &window;
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
    EXPECT_EQ(line.keys, QList<int>{ Qt::Key_Up });
    // Other keys stay with the window.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&window, &a);
    EXPECT_EQ(line.keys, QList<int>{ Qt::Key_Up });
    // The frame is local to this test while services belongs to the fixture and is destroyed
    // later, so the pointer is taken back.
    services.frame = nullptr;
}

TEST_F(DocumentWindowDrops, CtrlAltTShowsTheCountersOnlyWhileTimingIsOn)
{
    CFxDocumentWindowImpl window(&document);
    // Off comes first, then on, with the same key press, so the switch alone makes the difference.
    for (bool timing : { false, true }) {
        CFxIncrementalTimerManager::enable(timing);
        services.sent.clear();
        // Shift is held as well, so the shortcut must not insist on Ctrl and Alt alone.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QCoreApplication::sendEvent(&window, &press);
        EXPECT_EQ(services.sent, timing ? QStringList{ "_STATISTICS|_COUNTERS|_SHOW" } : QStringList{}) << timing;
    }
    // The switch is static and outlasts the test, so it is turned off for the tests that follow.
    CFxIncrementalTimerManager::enable(false);
}

} // namespace
