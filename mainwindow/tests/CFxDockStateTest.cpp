/*
 * Checks the fixed 19-byte form of a dock's state, and how a dock widget restores, saves and
 * closes with it. The bytes are compared with what a separate Python process reads, so an encoder
 * and decoder that share a mistake still fail. The widget tests feed such bytes to a dock directly
 * and by method name. The closing test swaps the user's reply for a hook and reads the recorded
 * command-line messages.
 */
#include "CFxDockState.h"
#include "CFxDockWidgetWin.h"
#include "CFxMessageBox.h"
#include "MainWindowTestServices.h"

#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Decodes the bytes with Python's struct module, independently of Qt's data stream.
QString decodeWithPython(const QByteArray& bytes)
{
    QProcess python;
    // The format is big-endian without padding: two flags, four 32-bit integers and a flag, 1 + 1
    // + 16 + 1 = 19 bytes. For any other length unpack raises an error, nothing is printed and the
    // caller's comparison fails.
    python.start(QStringLiteral("/usr/bin/python3"),
                 { QStringLiteral("-c"),
                   QStringLiteral("import struct,sys; d=sys.stdin.buffer.read(); "
                                  "print(len(d), *[int(v) for v in struct.unpack('>??iiii?', d)])") });
    python.write(bytes);
    // The script reads its input to the end, so it would wait until the timeout if this channel
    // stayed open.
    python.closeWriteChannel();
    python.waitForFinished(10000);
    return QString::fromLatin1(python.readAllStandardOutput()).trimmed();
}

TEST(CFxDockState, NineteenBytesThatAnIndependentDecoderReads)
{
    // The third state holds both ends of the int range; the lowest is written as a subtraction
    // because 2147483648 does not fit an int.
    const std::vector<CFxDockState> states = {
        { true, false, 10, 20, 300, 400, true },
        { false, true, -5, -7, 0, 1, false },
        { true, true, 2147483647, -2147483647 - 1, 16777215, 20, false },
    };
    for (const CFxDockState& s : states) {
        const QByteArray bytes = s.Encode();
        ASSERT_EQ(bytes.size(), 19);
        // For the first state this is "19 1 0 10 20 300 400 1": the length, then the fields in the
        // order they are stored.
        const QString expected = QStringLiteral("19 %1 %2 %3 %4 %5 %6 %7")
                                     .arg(int(s.visible)).arg(int(s.floating)).arg(s.x).arg(s.y)
                                     .arg(s.width).arg(s.height).arg(int(s.onTop));
        EXPECT_EQ(decodeWithPython(bytes), expected);
        CFxDockState back;
        ASSERT_TRUE(back.Decode(bytes));
        // Encoding the decoded state again compares all the fields at once.
        EXPECT_EQ(back.Encode(), bytes);
    }
}

TEST(CFxDockState, BytesOfAnyOtherLengthAreRefusedAndChangeNothing)
{
    const QByteArray good = CFxDockState{ true, true, 1, 2, 3, 4, true }.Encode();
    // The lengths are 0, 18, 20 and 1000, so one byte too few or too many is already refused.
    for (const QByteArray& bad : { QByteArray(), good.left(18), good + QByteArray(1, '\0'), QByteArray(1000, 'x') }) {
        CFxDockState state;
        // 77 differs from the x of 1 in the good bytes, so a partial read before the refusal would
        // show.
        state.x = 77;
        EXPECT_FALSE(state.Decode(bad)) << bad.size();
        EXPECT_EQ(state.x, 77);
    }
}

TEST(CFxDockWidgetImpl, RestoringClearsItsFlagOnEveryPath)
{
    QMainWindow main;
    auto* dock = new CFxDockWidgetWin(&main);
    dock->SetObjectName(CFxString(QStringLiteral("PropertyWindow")));
    main.addDockWidget(Qt::RightDockWidgetArea, dock);

    // The refused path comes first: a flag left set here would make the dock look as if it were
    // still restoring.
    EXPECT_FALSE(dock->RestoreState(QByteArray("short")));
    EXPECT_FALSE(dock->IsRestoring());

    const QByteArray state = CFxDockState{ true, false, 5, 6, 200, 150, true }.Encode();
    EXPECT_TRUE(dock->RestoreState(state));
    EXPECT_FALSE(dock->IsRestoring());
    EXPECT_TRUE(dock->IsOnTop());
    EXPECT_EQ(dock->size(), QSize(200, 150));
    EXPECT_EQ(dock->property("on_top").toInt(), 1);
}

// The customisation's window layout reaches a dock's state by these names alone.
TEST(CFxDockWidgetImpl, TheWindowLayoutTakesAndGivesTheStateByName)
{
    QMainWindow main;
    auto* dock = new CFxDockWidgetWin(&main);
    main.addDockWidget(Qt::RightDockWidgetArea, dock);
    QByteArray bytes;
    // The call is looked up by its name and argument types at run time, so renaming the method
    // still compiles and only fails here. The direct connection runs it at once, which the return
    // value needs.
    ASSERT_TRUE(QMetaObject::invokeMethod(dock, "saveDockState", Qt::DirectConnection, Q_RETURN_ARG(QByteArray, bytes)));
    EXPECT_EQ(bytes, dock->SaveState());
    const QByteArray state = CFxDockState{ true, false, 5, 6, 210, 160, true }.Encode();
    bool restored = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(dock, "restoreDockState", Qt::DirectConnection, Q_RETURN_ARG(bool, restored),
                                          Q_ARG(QByteArray, state)));
    EXPECT_TRUE(restored);
    EXPECT_EQ(dock->size(), QSize(210, 160));
    // Two results are kept apart: the call itself succeeds, while the method reports that it
    // refused the bytes.
    ASSERT_TRUE(QMetaObject::invokeMethod(dock, "restoreDockState", Qt::DirectConnection, Q_RETURN_ARG(bool, restored),
                                          Q_ARG(QByteArray, QByteArray("short"))));
    EXPECT_FALSE(restored);
}

TEST(CFxDockWidgetImpl, ClosingTheCommandWindowWithADrawingOpenAsksFirstAndSaysItClosed)
{
    MainWindowTestServices services;
    FakeDocument drawing(0);
    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::No;
    // The hook replies in place of the user. It holds answer by reference, so changing the
    // variable later changes the next reply.
    CFxMessageBox::SetAnswerHook([&](CFxMessageBox& box) {
        asked << box.windowTitle();
        return box.button(answer);
    });
    QMainWindow main;
    // A child counts as visible only while its parents are shown, so the isVisible() checks need
    // the main window on screen.
    main.show();
    auto* dock = new CFxDockWidgetWin(&main);
    dock->SetObjectName(CFxString(QStringLiteral("commandwindow")));
    auto* panel = new QWidget;
    panel->setWindowTitle(QStringLiteral("Command Line"));
    dock->SetContentWidget(panel);
    main.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->show();

    // No keeps the dock and says nothing.
    services.documents.documents = { &drawing };
    services.documents.active = &drawing;
    EXPECT_FALSE(dock->close());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(asked, QStringList{ "Close Command Window" });
    EXPECT_TRUE(services.printed.isEmpty());
    // Yes closes it, with the panel's title in the message.
    answer = QMessageBox::Yes;
    EXPECT_TRUE(dock->close());
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(services.printed, QStringList{ "\"Command Line\" palette closed " });
    // With no drawing open, and for any other panel, nothing is asked.
    asked.clear();
    services.printed.clear();
    services.documents.documents.clear();
    services.documents.active = nullptr;
    dock->show();
    EXPECT_TRUE(dock->close());
    auto* other = new CFxDockWidgetWin(&main);
    other->SetObjectName(CFxString(QStringLiteral("PropertyWindow")));
    other->setWindowTitle(QStringLiteral("Properties"));
    main.addDockWidget(Qt::RightDockWidgetArea, other);
    other->show();
    // A drawing is open again, so it is the panel's object name that keeps the question away.
    services.documents.documents = { &drawing };
    services.documents.active = &drawing;
    EXPECT_TRUE(other->close());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(services.printed, (QStringList{ "\"Command Line\" palette closed ", "\"Properties\" palette closed " }));
    // The hook refers to local variables of this test and must be gone before they are.
    CFxMessageBox::SetAnswerHook(nullptr);
}

} // namespace
