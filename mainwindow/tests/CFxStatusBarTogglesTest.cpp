// The status bar's drafting toggles with a real drawing: they follow the drawing without
// running their slots, a click changes the variable and prints its state message, the object
// snap and dynamic-input rules, the MODEL button's three commands, the context menus, and the
// ten function keys.
#include "CFxMainFrame.h"
#include "CFxNoteEditorTracker.h"
#include "NOTE_EDITOR_COMMAND_SETTINGS_CLS.h"
#include "CFxMenu.h"
#include "CFxPredefinedShortcut.h"
#include "CFxStatusBarImpl.h"
#include "CFxUnitsFormatter.h"
#include "CFxVariables.h"
#include "DrawingWindowFixture.h"
#include "RegisteredCommands.h"

#include "OdDbLayout.h"
#include "OdEditorImpl.h"
#include "OdEditorReactor.h"
#include "OdStaticRxObject.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <memory>

namespace {

// A main frame that has only the status bar.
class BarFrame : public CFxMainFrame
{
public:
    CFxStatusBarImpl* bar = nullptr;
    QWidget* GetMainWindow() override { return nullptr; }
    QMenuBar* GetMenuBar() override { return nullptr; }
    CFxStatusBar* GetStatusBar() override { return bar; }
    // The separate text window: each request to show (true) or hide it, and whether it has the focus.
    QList<bool> textWindowShown;
    bool textWindowFocused = false;
    bool IsTextWindowFocused() override { return textWindowFocused; }
    void ShowTextWindow(bool show) override { textWindowShown << show; }
};

class StatusBarToggles : public DrawingWindowTest
{
protected:
    void SetUp() override
    {
        DrawingWindowTest::SetUp();
        bar = std::make_unique<CFxStatusBarImpl>(nullptr);
    }
    void TearDown() override
    {
        services.frame = nullptr;
        bar.reset();
        DrawingWindowTest::TearDown();
    }
    int var(const char16_t* name) { return CFxVariables::GetInt(name, -99); }
    int dbVar(const char16_t* name) { return CFxVariables::GetInt(db(), name, -99); }
    QToolButton* button(const char* name) { return bar->GetButton(QLatin1String(name)); }
    QStringList menuOf(QWidget* requester)
    {
        std::unique_ptr<CFxMenu> menu(bar->BuildContextMenu(requester));
        QStringList entries;
        if (menu)
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    entries << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return entries;
    }
    void press(int key)
    {
        CFxPredefinedShortcut shortcut(key, bar.get());
        shortcut.OnPredefinedShortcut();
    }

    void useFrame()
    {
        frame.bar = bar.get();
        services.frame = &frame;
    }

    std::unique_ptr<CFxStatusBarImpl> bar;
    BarFrame frame;
};

} // namespace

TEST_F(StatusBarToggles, TheButtonsFollowTheDrawingWithoutRunningTheirSlots)
{
    // A drawing opened with these values (the bar hears no change being made).
    bar.reset();
    CFxVariables::SetInt(db(), u"GRIDMODE", 1);
    CFxVariables::SetInt(u"DYNASNAP", 8 | 16);
    CFxVariables::SetInt(db(), u"ORTHOMODE", 1);
    bar = std::make_unique<CFxStatusBarImpl>(nullptr);
    bar->UpdateFromDocument(&document);
    EXPECT_TRUE(button("GRID")->isChecked());
    EXPECT_TRUE(button("ORTHO")->isChecked());
    EXPECT_FALSE(button("SNAP")->isChecked());
    EXPECT_FALSE(button("POLAR")->isChecked()) << "ortho unchecks polar";
    EXPECT_EQ(var(u"DYNASNAP"), 8 | 16) << "without changing the polar bit";
    EXPECT_TRUE(services.printed.isEmpty()) << "no toggle slot ran";
    // Another document than the active one changes nothing.
    DrawingDocument other;
    bar->SetGridButtonChecked(false);
    bar->UpdateFromDocument(&other);
    EXPECT_FALSE(button("GRID")->isChecked());
}

TEST_F(StatusBarToggles, AClickSetsTheVariableAndPrintsTheState)
{
    button("SNAP")->click();
    EXPECT_EQ(dbVar(u"SNAPMODE"), 1);
    button("ORTHO")->click();
    EXPECT_EQ(dbVar(u"ORTHOMODE"), 1);
    button("ORTHO")->click();
    EXPECT_EQ(dbVar(u"ORTHOMODE"), 0);
    button("LWT")->click();
    EXPECT_EQ(dbVar(u"LWDISPLAY"), 1);
    CFxVariables::SetInt(u"DYNASNAP", 1 | 4);
    button("POLAR")->click();
    button("ETRACK")->click();
    EXPECT_EQ(var(u"DYNASNAP"), 1 | 4 | 8 | 16) << "each button its own bit";
    button("ETRACK")->click();
    EXPECT_EQ(var(u"DYNASNAP"), 1 | 4 | 8);
    EXPECT_EQ(services.printed, QStringList({ "<Snap On>", "<Ortho On>", "<Ortho Off>", "<Polar On>", "<ETrack On>",
                                              "<ETrack Off>" }));
}

TEST_F(StatusBarToggles, ObjectSnapsWithNothingChosenOpenTheSettingsOrSayHowToChooseThem)
{
    const int off = 16384;
    struct Case
    {
        int osmode;
        bool on;
        int after;
        const char* sent;
        const char* printed;
        bool checked;
        bool settings;  // DRAFTINGOPTIONS is registered
    } cases[] = {
        { 0, true, 0, "macro:^P'_+DRAFTINGOPTIONS 3", "", false, true },
        { off, true, off, "macro:^P'_+DRAFTINGOPTIONS 3", "", false, true },
        { off, false, off, "", "<ESnaps Off>", false, true },
        { 1 | 4 | off, true, 1 | 4, "", "<ESnaps On>", true, true },
        { 1 | 4, false, 1 | 4 | off, "", "<ESnaps Off>", false, true },
        // Without the settings the user reads how to choose snaps, not "Unrecognized command".
        { 0, true, 0, "", "\nNo object snap is chosen yet: choose them with OSMODE, then turn ESnap on.", false, false },
        { off, true, off, "", "\nNo object snap is chosen yet: choose them with OSMODE, then turn ESnap on.", false, false },
        { 1 | 4 | off, true, 1 | 4, "", "<ESnaps On>", true, false },
    };
    for (const Case& c : cases) {
        std::unique_ptr<RegisteredCommands> settings;
        if (c.settings)
            settings = std::make_unique<RegisteredCommands>(QStringList{ "DRAFTINGOPTIONS" });
        services.sent.clear();
        services.printed.clear();
        CFxVariables::SetInt(u"OSMODE", c.osmode);
        bar->SetESnapButtonChecked(!c.on);
        bar->OnENTSNAPButton(c.on);
        EXPECT_EQ(var(u"OSMODE"), c.after) << c.osmode << " " << c.on;
        EXPECT_EQ(services.sent.join(QString()), QLatin1String(c.sent)) << c.osmode << " " << c.on;
        EXPECT_EQ(services.printed.join(QString()), QLatin1String(c.printed)) << c.osmode << " " << c.on;
        EXPECT_EQ(button("ESNAP")->isChecked(), c.checked) << c.osmode << " " << c.on;
    }
}

TEST_F(StatusBarToggles, DynamicInputKeepsItsModeWhileItIsSwitchedOff)
{
    struct Case
    {
        int before;
        bool on;
        int after;
    } cases[] = { { -2, true, 2 }, { 0, true, 3 }, { 2, true, 2 }, { 2, false, -2 }, { 0, false, 0 }, { -3, false, -3 } };
    for (const Case& c : cases) {
        CFxVariables::SetInt(u"DYNMODE", c.before);
        bar->OnDYNButton(c.on);
        EXPECT_EQ(var(u"DYNMODE"), c.after) << c.before << " " << c.on;
    }
}

TEST_F(StatusBarToggles, TheModelButtonSendsTheCommandOfTheSpaceShown)
{
    services.sent.clear();
    button("MODEL")->click();
    EXPECT_EQ(services.sent.last(), QStringLiteral("^C|^C|._TILEMODE|L:0"));
    EXPECT_TRUE(button("MODEL")->isChecked()) << "always checked";
    db()->setCurrentLayout(db()->findLayoutNamed(OdString(u"Layout1")));
    db()->setCVPORT(1);
    button("MODEL")->click();
    EXPECT_EQ(services.sent.last(), QStringLiteral("^C|^C|._MODELMODE"));
    db()->setCVPORT(2);
    button("MODEL")->click();
    EXPECT_EQ(services.sent.last(), QStringLiteral("^C|^C|._SHEETMODE"));
}

TEST_F(StatusBarToggles, ContextMenusOfferWhatTheButtonsStateAllows)
{
    EXPECT_EQ(menuOf(button("SNAP")), QStringList({ "Grid Snap On", "Polar Snap On", "Off (off)", "Settings... (off)" }));
    bar->SetSnapButtonChecked(true);
    CFxVariables::SetInt(u"SNAPTYPE", 1);
    EXPECT_EQ(menuOf(button("SNAP")), QStringList({ "Grid Snap On", "Polar Snap On (off)", "Off", "Settings... (off)" }));
    EXPECT_EQ(menuOf(button("ORTHO")), QStringList({ "On", "Off (off)", "Settings... (off)" }));
    EXPECT_EQ(menuOf(button("Sheet")), QStringList({ "Display Sheet and Model Tabs" }));
    EXPECT_TRUE(menuOf(button("MODEL")).isEmpty());
    // Without a running command only Absolute (while COORDS is 0) and Off can be chosen.
    CFxVariables::SetInt(u"COORDS", 0);
    EXPECT_EQ(menuOf(bar->GetCoordinateLabel()), QStringList({ "Relative (off)", "Absolute", "Off (off)" }));
    CFxVariables::SetInt(u"COORDS", 1);
    EXPECT_EQ(menuOf(bar->GetCoordinateLabel()), QStringList({ "Relative (off)", "Absolute (off)", "Off" }));

    // Choosing "Polar Snap On" on an unchecked button turns snap on with SNAPTYPE 1.
    bar->SetSnapButtonChecked(false);
    CFxVariables::SetInt(u"SNAPTYPE", 0);
    std::unique_ptr<CFxMenu> menu(bar->BuildContextMenu(button("SNAP")));
    menu->actions().at(1)->trigger();
    EXPECT_TRUE(button("SNAP")->isChecked());
    EXPECT_EQ(dbVar(u"SNAPMODE"), 1);
    EXPECT_EQ(var(u"SNAPTYPE"), 1);
}

TEST_F(StatusBarToggles, FunctionKeysCycleAndToggleAsTheTableSays)
{
    // F5: the isometric planes in turn, each with its message.
    services.printed.clear();
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_F5);
    EXPECT_EQ(dbVar(u"SNAPISOPAIR"), 0);
    EXPECT_EQ(services.printed, QStringList({ " <IsometricPlane Top>\r", " <IsometricPlane Right>\r",
                                              " <IsometricPlane Left>\r" }));
    // F6: COORDS 0, 1, 2, 0.
    CFxVariables::SetInt(u"COORDS", 0);
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_F6);
        seen << var(u"COORDS");
    }
    EXPECT_EQ(seen, QList<int>({ 1, 2, 0 }));
    // F3 with no object snap chosen opens the settings on page 0 (the button opens page 3).
    CFxVariables::SetInt(u"OSMODE", 0);
    services.sent.clear();
    press(Qt::Key_F3);
    EXPECT_EQ(services.sent, QStringList({ "macro:^P'_+DRAFTINGOPTIONS 0" }));
    // The keys that go through the toggles change nothing without a main window; F4 still
    // flips TABMODE itself.
    CFxVariables::SetInt(u"OSMODE", 1 | 4);
    press(Qt::Key_F3);
    press(Qt::Key_F7);
    EXPECT_EQ(var(u"OSMODE"), 1 | 4);
    EXPECT_EQ(dbVar(u"GRIDMODE"), 0);
    CFxVariables::SetInt(u"TABMODE", 0);
    press(Qt::Key_F4);
    EXPECT_EQ(var(u"TABMODE"), 1);

    // With the window: F3 switches object snaps off, F7 to F9 flip their variables and the
    // buttons follow, F10 and F11 flip their bits of DYNASNAP.
    useFrame();
    services.printed.clear();
    press(Qt::Key_F3);
    EXPECT_EQ(var(u"OSMODE"), 1 | 4 | 16384);
    press(Qt::Key_F7);
    press(Qt::Key_F8);
    press(Qt::Key_F9);
    EXPECT_EQ(dbVar(u"GRIDMODE"), 1);
    EXPECT_EQ(dbVar(u"ORTHOMODE"), 1);
    EXPECT_EQ(dbVar(u"SNAPMODE"), 1);
    EXPECT_TRUE(button("GRID")->isChecked() && button("ORTHO")->isChecked() && button("SNAP")->isChecked());
    CFxVariables::SetInt(u"DYNASNAP", 24);
    press(Qt::Key_F10);
    EXPECT_EQ(var(u"DYNASNAP"), 16);
    press(Qt::Key_F11);
    EXPECT_EQ(var(u"DYNASNAP"), 0);
    EXPECT_EQ(services.printed, QStringList({ "<ESnaps Off>", "<Grid On>", "<Ortho On>", "<Snap On>", "<Polar Off>",
                                              "<ETrack Off>" }));
}

TEST_F(StatusBarToggles, TheModeMacroFillsAnEmptyTipAndThePairStandsInForTheTabs)
{
    CFxVariables::SetText(u"MODEMACRO", QStringLiteral("Plan A"));
    bar->RefreshModeMacro();
    EXPECT_EQ(bar->GetText(true).toQString(), QStringLiteral("Plan A"));
    bar->SetText(CFxString(QStringLiteral("A tip")), true);
    EXPECT_EQ(bar->GetText(true).toQString(), QStringLiteral("A tip"));
    bar->SetText(CFxString(), true);
    EXPECT_EQ(bar->GetText(true).toQString(), QStringLiteral("Plan A"));

    // The Model/Sheet pair and MODEL are never shown together.
    bar->ShowToggleButtons(true);
    bar->SetLayoutTabsHidden(true);
    EXPECT_FALSE(bar->GetLayoutPair()->isHidden());
    EXPECT_TRUE(button("MODEL")->isHidden());
    ASSERT_NE(bar->GetLayoutMenu(), nullptr) << "the pair's menu lists the sheets";
    EXPECT_EQ(bar->GetLayoutMenu()->actions().size(), 1);
    EXPECT_EQ(bar->GetLayoutMenu()->actions().at(0)->text(), QStringLiteral("Layout1"));
    bar->SetLayoutTabsHidden(false);
    EXPECT_TRUE(bar->GetLayoutPair()->isHidden());
    EXPECT_FALSE(button("MODEL")->isHidden());
    // Without drawings the toggles go, and the coordinates with them.
    bar->ShowToggleButtons(false);
    EXPECT_TRUE(button("GRID")->isHidden());
    EXPECT_TRUE(bar->GetCoordinateLabel()->isHidden());
}

// The cursor's point: the point itself, or with COORDS 2 and a base point its offset from the base
// (cursor minus base, after "@").
TEST_F(StatusBarToggles, TheCoordinatesShowTheOffsetFromTheBasePointOnlyWithCOORDS2)
{
    CFxUnitsFormatter* formatter = db()->GetUnitsFormatter();
    ASSERT_NE(formatter, nullptr);
    const auto format = [&](const OdGePoint3d& p) {
        QString text;
        formatter->PointToString(text, p, QLatin1Char(','));
        return text;
    };
    const OdGePoint3d cursor(12.5, -3, 2), base(2.5, 7, 1);
    struct Case
    {
        int coords;
        bool relative;
        const OdGePoint3d* base;
        QString shown;
    };
    const Case cases[] = {
        { 1, false, nullptr, format(cursor) },
        { 1, true, &base, format(cursor) },
        { 2, false, &base, format(cursor) },
        { 2, true, nullptr, format(cursor) },
        { 2, true, &base, QLatin1Char('@') + format(OdGePoint3d(10, -10, 1)) },
    };
    for (const Case& c : cases) {
        CFxVariables::SetInt(u"COORDS", c.coords);
        bar->SetCoordinates(OdGePoint3d(), false, nullptr);
        bar->SetCoordinates(cursor, c.relative, c.base);
        EXPECT_EQ(bar->GetText(false).toQString(), c.shown) << c.coords << c.relative << (c.base != nullptr);
    }
}

// The cursor as the drawing window reports it: COORDS decides whether it shows at all, and the
// point is read in the drawing's coordinate system, not the world's.
TEST_F(StatusBarToggles, TheCursorShowsInTheCurrentCoordinateSystemAsCOORDSAsks)
{
    // A coordinate system at (10,20) turned a quarter turn: world (10,25) is (5,0) in it.
    db()->setUCSORG(OdGePoint3d(10, 20, 0));
    db()->setUCSXDIR(OdGeVector3d(0, 1, 0));
    db()->setUCSYDIR(OdGeVector3d(-1, 0, 0));
    CFxUnitsFormatter* formatter = db()->GetUnitsFormatter();
    const auto format = [&](const OdGePoint3d& p) {
        QString text;
        formatter->PointToString(text, p, QLatin1Char(','));
        return text;
    };
    const OdGePoint3d cursor(10, 25, 0), base(10, 20, 0);
    const QString absolute = format(OdGePoint3d(5, 0, 0)), none = QStringLiteral("-");
    struct Case
    {
        int coords;
        bool leftDown;
        const OdGePoint3d* base;
        QString shown;
    };
    const Case cases[] = {
        { 0, false, nullptr, none },  { 0, true, nullptr, absolute },
        { 1, false, nullptr, absolute }, { 1, false, &base, absolute },
        { 2, false, nullptr, absolute }, { 2, false, &base, QLatin1Char('@') + format(OdGePoint3d(5, 0, 0)) },
    };
    for (const Case& c : cases) {
        CFxVariables::SetInt(u"COORDS", c.coords);
        bar->SetText(CFxString(u"-"), false);
        CFxStatusBarImpl::ShowCursorPoint(bar.get(), cursor, c.leftDown, c.base);
        EXPECT_EQ(bar->GetText(false).toQString(), c.shown) << c.coords << c.leftDown << (c.base != nullptr);
    }
}

// The cursor's point changes at every mouse move: the label shows each point with its next
// paint, as a plain label would show it, and the status bar is laid out again only when a longer
// point makes the label grow.
TEST_F(StatusBarToggles, AMovingCursorLaysNothingOutAgainUntilTheLabelMustGrow)
{
    struct LayoutRequests : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::LayoutRequest)
                ++count;
            return false;
        }
    } requests;
    bar->resize(900, 30);
    bar->show();
    QCoreApplication::processEvents();
    bar->installEventFilter(&requests);
    CFxCoordinateLabel* label = bar->GetCoordinateLabel();
    const int width = label->minimumWidth();
    for (int i = 0; i < 200; ++i)
        bar->SetCoordinates(OdGePoint3d(i * 1.37, -i * 2.11, 0), false, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(label->minimumWidth(), width);
    EXPECT_TRUE(bar->GetText(false).toQString().startsWith(QStringLiteral("272.63")));

    // Painted as a plain label of the same size and font paints the same text.
    QLabel plain(bar->GetText(false).toQString());
    plain.setFont(label->font());
    plain.setPalette(label->palette());
    plain.resize(label->size());
    EXPECT_EQ(label->grab().toImage().convertToFormat(QImage::Format_RGB32),
              plain.grab().toImage().convertToFormat(QImage::Format_RGB32));

    bar->SetCoordinates(OdGePoint3d(123456789012.0, 123456789012.0, 123456789012.0), false, nullptr);
    QCoreApplication::processEvents();
    EXPECT_GT(label->minimumWidth(), width);
    EXPECT_GE(label->minimumWidth(), label->fontMetrics().horizontalAdvance(bar->GetText(false).toQString()));
    EXPECT_GE(requests.count, 1);
    bar->removeEventFilter(&requests);
}

// The bar hears of MODEMACRO while it shows no macro, and of the toggles' variables while it
// shows one: a macro set after the bar found none shows, and the toggles still follow.
TEST_F(StatusBarToggles, AModeMacroSetLaterShowsAndTheTogglesStillFollow)
{
    CFxVariables::SetText(u"MODEMACRO", QString());
    bar->RefreshModeMacro();
    CFxVariables::SetInt(u"OSMODE", 0);
    EXPECT_FALSE(button("ESNAP")->isChecked());
    CFxVariables::SetText(u"MODEMACRO", QStringLiteral("Plan B"));
    EXPECT_EQ(bar->GetText(true).toQString(), QStringLiteral("Plan B"));
    CFxVariables::SetInt(u"OSMODE", 1);
    EXPECT_TRUE(button("ESNAP")->isChecked());
    CFxVariables::SetText(u"MODEMACRO", QString());
    EXPECT_EQ(bar->GetText(true).toQString(), QString());
    CFxVariables::SetInt(u"OSMODE", 0);
    EXPECT_FALSE(button("ESNAP")->isChecked());
}

TEST_F(StatusBarToggles, F2TogglesTheTextWindowAndAloneActsWhileANoteIsEditedInPlace)
{
    useFrame();
    // F2 shows the text window, or hides it when it has the focus.
    press(Qt::Key_F2);
    frame.textWindowFocused = true;
    press(Qt::Key_F2);
    EXPECT_EQ(frame.textWindowShown, QList<bool>({ true, false }));

    // An in-place note editor takes the keys: every function key but F2 does nothing.
    CFxNoteEditorTracker editor(OdDbEntityPtr(), 0, OdGePlane::kXYPlane, false, 0);
    NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(&document, &editor);
    CFxVariables::SetInt(u"COORDS", 0);
    CFxVariables::SetInt(u"OSMODE", 0);
    CFxVariables::SetInt(u"DYNASNAP", 24);
    services.sent.clear();
    services.printed.clear();
    for (int key = Qt::Key_F3; key <= Qt::Key_F11; ++key)
        press(key);
    press(Qt::Key_F2);
    NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(&document, nullptr);
    EXPECT_EQ(var(u"COORDS"), 0);
    EXPECT_EQ(dbVar(u"SNAPISOPAIR"), 0);
    EXPECT_EQ(dbVar(u"GRIDMODE"), 0);
    EXPECT_EQ(dbVar(u"ORTHOMODE"), 0);
    EXPECT_EQ(dbVar(u"SNAPMODE"), 0);
    EXPECT_EQ(var(u"DYNASNAP"), 24);
    EXPECT_TRUE(services.sent.isEmpty());
    EXPECT_TRUE(services.printed.isEmpty());
    EXPECT_EQ(frame.textWindowShown, QList<bool>({ true, false, false }));
}

TEST_F(StatusBarToggles, TheEditorsReactorsHearOfOrthoSetByTheToggles)
{
    // The input engine follows ORTHOMODE through the editor: a toggle that sets it is heard
    // there, as a typed value is.
    struct Listener : OdEditorReactor
    {
        void sysVarChanged(OdDbDatabase* changed, const OdString& name) override
        {
            if (name.qstr() == QLatin1String("ORTHOMODE"))
                heard << changed;
        }
        QList<OdDbDatabase*> heard;
    };
    OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor());
    ASSERT_FALSE(editor.isNull());
    OdStaticRxObject<Listener> listener;
    editor->addReactor(&listener, QStringList{ QStringLiteral("ORTHOMODE") });
    useFrame();
    press(Qt::Key_F8);                          // ortho on
    EXPECT_EQ(dbVar(u"ORTHOMODE"), 1);
    CFxVariables::SetInt(u"DYNASNAP", 0);
    button("POLAR")->click();                   // polar tracking turns ortho off
    editor->removeReactor(&listener);
    EXPECT_EQ(dbVar(u"ORTHOMODE"), 0);
    const QList<OdDbDatabase*> expected{ db(), db() };
    EXPECT_EQ(listener.heard, expected);
}
