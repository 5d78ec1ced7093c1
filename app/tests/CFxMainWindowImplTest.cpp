/*
 * Feeds the main window the text that one program instance hands to another and checks what comes
 * of it. A text with a drawing path must set the handled flag, emit the show signal once and lead
 * to one open event that carries the path; a text with options alone leaves the flag false and
 * emits nothing. The event filter counts the open events and consumes them.
 */
#include "CFxCustomEventType.h"
#include "CFxMainWindowImpl.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class EventCounter : public QObject
{
public:
    int opens = 0;
    QString path;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (int(e->type()) == EVENT_OPEN_FROM_INSTANCE) {
            ++opens;
            // The cast goes by the type number alone, so no other event class may use this number.
            path = static_cast<CFxOpenFromInstanceEvent*>(e)->Path();
            return true;
        }
        return false;
    }
};

TEST(CFxMainWindowImpl, HandOffTextWithADrawingIsHandled)
{
    CFxMainWindowImpl window;
    EXPECT_TRUE(window.windowTitle().startsWith("Vexil"));
    EventCounter counter;
    window.installEventFilter(&counter);
    int shows = 0;
    QObject::connect(&window, &CFxMainWindowImpl::needToShow, [&] { ++shows; });

    bool handled = false;
    window.handleMessage(QStringLiteral("\"/opt/vexil/bin/vexil\" \"-nologo\" \"/home/u/a  b.dxf\" "), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(shows, 1);
    // Lets a posted event reach the filter before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.opens, 1);
    // Blanks inside the path are kept as they were.
    EXPECT_EQ(counter.path, "/home/u/a  b.dxf");
}

TEST(CFxMainWindowImpl, HandOffTextWithoutADrawingIsNotHandled)
{
    CFxMainWindowImpl window;
    int shows = 0;
    QObject::connect(&window, &CFxMainWindowImpl::needToShow, [&] { ++shows; });
    bool handled = false;
    // Work has no dash in front, yet it must not be taken for a drawing.
    window.handleMessage(QStringLiteral("\"/opt/vexil/bin/vexil\" \"-p\" \"Work\" "), handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(shows, 0);
}

} // namespace
