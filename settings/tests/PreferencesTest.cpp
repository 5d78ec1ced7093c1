// Option groups: defaults, the reading rule, written and unwritten options, acting setters.
#include "CFxDisplayOptionsTarget.h"
#include "CFxPreferencesImpl.h"
#include "CFxSettingsImpl.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how the option groups move between a settings store and CFxPreferencesImpl, and which
// setters act on the windows. A test opens a Store on a temporary file, loads it with
// ReadFromSettings, changes options through the groups and saves with WriteToSettings. It looks at
// both sides, since some options are read but not written. RecordingTarget takes the place of the
// windows and logs what the display setters ask for. In Store, dir must be declared before path,
// whose initialiser uses it.
struct Store {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("p.xml"));
    // Makes an empty file when there is none, so the store opens on a file without settings and
    // not on a missing one. The Store has to outlive the result, as its folder is deleted with it.
    std::unique_ptr<CFxSettingsImpl> open()
    {
        if (!QFile::exists(path)) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
        }
        return std::make_unique<CFxSettingsImpl>(1, path, false);
    }
};

// Registers itself as the one global target while it lives. The destructor clears the
// registration, or setters in later tests would call a dead object; it clears it without looking
// who is registered, so only one may exist at a time.
struct RecordingTarget : CFxDisplayOptionsTarget {
    QStringList calls;
    RecordingTarget() { SetDisplayOptionsTarget(this); }
    ~RecordingTarget() override { SetDisplayOptionsTarget(nullptr); }
    void SetScrollBarsVisible(bool v) override { calls << QStringLiteral("scroll %1").arg(v); }
    void SetLayoutTabsVisible(bool v) override { calls << QStringLiteral("tabs %1").arg(v); }
    void ApplyCommandWindowDisplayOptions() override { calls << QStringLiteral("command window"); }
    void RebuildToolbars() override { calls << QStringLiteral("toolbars"); }
    void RepaintViews() override { calls << QStringLiteral("views"); }
    void ApplyDockedVisibleLines() override { calls << QStringLiteral("docked lines"); }
};

TEST(Preferences, EmptyFileGivesDefaultsAndSavingWritesEveryWrittenKey)
{
    Store store;
    auto s = store.open();
    CFxPreferencesImpl p;
    p.ReadFromSettings(s.get());
    EXPECT_EQ(p.GetOpenSave()->GetTempFileExtension().toQString(), QStringLiteral("ds$"));
    EXPECT_EQ(p.GetOpenSave()->GetSaveAsType(), 36);
    EXPECT_EQ(p.GetUser()->GetSCMTimeValue(), 250);
    EXPECT_EQ(p.GetUser()->GetKeepPaperUnits(), -1);
    // split keeps empty parts, so 35 parts mean exactly 34 semicolons.
    EXPECT_EQ(p.GetUser()->GetDrawingProperties().toQString().split(QLatin1Char(';')).size(), 35);
    EXPECT_EQ(p.GetDisplay()->GetHistoryLines(), 400);
    EXPECT_EQ(p.GetDisplay()->GetRefeditBackgrndColor(), 5987163);
    EXPECT_TRUE(p.GetSystem()->GetCheckBackBufferIssues());
    EXPECT_EQ(p.GetPaperSpacePlotSettings()->GetCustomPrintScaleDenominator(), 1.0);
    EXPECT_TRUE(p.GetPaperSpacePlotSettings()->GetPrintToFile());
    // Nothing was stored and nothing was set, yet HistoryLines is in the store afterwards: saving
    // writes defaults too. The options that must be absent below do have a value in memory but are
    // not among the written ones.
    p.WriteToSettings(s.get());
    const QString group = QStringLiteral("preferences_display");
    EXPECT_TRUE(s->Contains(group, QStringLiteral("HistoryLines")));
    EXPECT_FALSE(s->Contains(group, QStringLiteral("RefeditBackgrndColor")));
    EXPECT_FALSE(s->Contains(QStringLiteral("preferences_system"), QStringLiteral("UsePerformanceMonitor")));
    EXPECT_FALSE(s->Contains(QStringLiteral("preferences_system"), QStringLiteral("3DMousePlugged")));
    EXPECT_TRUE(s->Contains(QStringLiteral("preferences_packandgo"), QStringLiteral("IncludePrintConfigs")));
    // The full count catches an option of the group that is added to or dropped from the written
    // ones.
    EXPECT_EQ(s->GetKeys(QStringLiteral("preferences_plotsettings_paper")).size(), 25u);
}

TEST(Preferences, StoredValuesFollowTheFieldConventions)
{
    Store store;
    auto s = store.open();
    // Stored with other capitals than the preferences use, so it is found only if group and key
    // are matched without regard to case.
    s->SetInt(QStringLiteral("Preferences_Selection"), QStringLiteral("pickgroup"), 5);
    s->SetInt(QStringLiteral("preferences_hatch"), QStringLiteral("DefaultGradientColor"), 70000);
    s->SetInt(QStringLiteral("preferences_system"), QStringLiteral("UsePerformanceMonitor"), 1);
    s->SetUInt64(QStringLiteral("preferences_plotsettings_model"), QStringLiteral("PlotViewHandle"), 12345678901ULL);
    CFxPreferencesImpl p;
    p.ReadFromSettings(s.get());
    EXPECT_TRUE(p.GetSelection()->GetPickGroup());
    // The field keeps the low 16 bits of the stored number: 70000 - 65536 = 4464.
    EXPECT_EQ(p.GetHatch()->GetDefaultGradientColor(), 4464);
    EXPECT_TRUE(p.GetSystem()->GetUsePerformanceMonitor());
    // The handle does not fit into 32 bits, so a narrower step on the way from the store to the
    // getter would change it.
    EXPECT_EQ(p.GetModelSpacePlotSettings()->GetPlotViewHandle(), 12345678901LL);
    // The stored 5 stays until the option is set; an unwritten option keeps its stored value.
    p.WriteToSettings(s.get());
    EXPECT_EQ(s->GetInt(QStringLiteral("preferences_selection"), QStringLiteral("PickGroup")), 5);
    // Setting the option replaces the stored 5 by a plain 0. The other option is set as well but
    // belongs to the unwritten ones, so its key must not appear.
    p.GetSelection()->SetPickGroup(false);
    p.GetSystem()->SetUseDefaultFileLocationSetting(3);
    p.WriteToSettings(s.get());
    EXPECT_EQ(s->GetInt(QStringLiteral("preferences_selection"), QStringLiteral("PickGroup")), 0);
    EXPECT_EQ(s->GetInt(QStringLiteral("preferences_system"), QStringLiteral("UsePerformanceMonitor")), 1);
    EXPECT_FALSE(s->Contains(QStringLiteral("preferences_system"), QStringLiteral("UseDefaultFileLocationSetting")));
    // The getter returns a signed number, but the store must still hold the unsigned type after
    // writing.
    EXPECT_EQ(s->GetVariant(QStringLiteral("preferences_plotsettings_model"), QStringLiteral("PlotViewHandle")).metaType().id(),
              QMetaType::ULongLong);
}

TEST(Preferences, DisplaySettersActOnlyOnChange)
{
    RecordingTarget target;
    CFxPreferencesImpl p;
    CFxPreferencesDisplay* d = p.GetDisplay();
    d->SetTextFontSize(10); // the constructor's value
    d->SetTextFont(QStringLiteral("Courier"));
    // Both setters were given the value already held, so neither may call the target.
    EXPECT_TRUE(target.calls.isEmpty());
    d->SetTextFontSize(12);
    d->SetTextWinTextColor(255);
    d->SetTextFont(QStringLiteral("Mono"));
    d->SetUseLargeToolbarsButtons(true);
    d->SetUseLargeToolbarsButtons(true);
    d->SetDisplayScrollBars(true);
    d->SetDisplayLayoutTabs(false);
    d->SetHistoryLines(400); // the default: nothing changes
    d->SetTextFontStyle(0);
    d->SetHistoryLines(10);
    d->SetTextFontStyle(2);
    // Size, text colour and font give the first three entries. The second request for large
    // buttons changes nothing, so "toolbars" stands once. History lines and font style are each
    // set to their default first, without an entry, and then to a new value, which gives the last
    // two.
    EXPECT_EQ(target.calls, (QStringList{QStringLiteral("command window"), QStringLiteral("command window"),
                                         QStringLiteral("command window"), QStringLiteral("toolbars"),
                                         QStringLiteral("scroll 1"), QStringLiteral("tabs 0"),
                                         QStringLiteral("command window"), QStringLiteral("command window")}));
    // The options the views paint with have every view painted anew when they change; the
    // docked command window takes its count of lines.
    target.calls.clear();
    d->SetModelCrosshairColor(255);
    d->SetModelCrosshairColor(255);
    d->SetLayoutCrosshairColor(0); // the default
    d->SetAutoTrackingVecColor(0x00FF00);
    d->SetLayoutAutoTrackingVecColor(0xFF);
    d->SetGraphicsWinModelBackgrndColor(0x503C28);
    d->SetGraphicsWinLayoutBackgrndColor(0);
    d->SetLayoutDisplayPaper(false);
    d->SetLayoutDisplayPaperShadow(false);
    d->SetLayoutDisplayMargins(false);
    d->SetLayoutDisplayMargins(false);
    d->SetDockedVisibleLines(0); // the default
    d->SetDockedVisibleLines(5);
    // Twelve view setters and docked line setters repeat or restate values four times, and those
    // calls stay silent. The eight changes to colours, paper, shadow and margins each ask for a
    // repaint, and the change from 0 to 5 lines gives the last entry.
    EXPECT_EQ(target.calls, QStringList(8, QStringLiteral("views")) + QStringList{QStringLiteral("docked lines")});
    EXPECT_EQ(d->GetDockedVisibleLines(), 5);
    EXPECT_FALSE(d->GetLayoutDisplayPaper());
    // Loading a profile changes no window by itself.
    Store store;
    auto s = store.open();
    s->SetInt(QStringLiteral("preferences_display"), QStringLiteral("TextFontSize"), 20);
    target.calls.clear();
    p.ReadFromSettings(s.get());
    EXPECT_TRUE(target.calls.isEmpty());
    // The group object is the same one after loading, so the pointer taken at the start still
    // serves and shows the loaded size.
    EXPECT_EQ(d->GetTextFontSize(), 20);
}

// Without a drawing (here without even the services) the model-space group serves; the choice
// by the active drawing's layout is tested with the services (DocumentsInServices).
TEST(Preferences, PlotSettingsWithoutADrawingAreTheModelSpaceGroup)
{
    CFxPreferencesImpl p;
    // Pointers are compared: the result is the model-space group itself, so a change made through
    // one is seen through the other.
    EXPECT_EQ(p.GetPlotSettings(), p.GetModelSpacePlotSettings());
    EXPECT_NE(p.GetPaperSpacePlotSettings(), p.GetModelSpacePlotSettings());
}

} // namespace

TEST(Preferences, TryRecoveryIsOnByDefaultAndKeptInTheOpenSaveGroup)
{
    const QString group = QStringLiteral("preferences_opensave");
    struct Case { const char* stored; bool expected; };
    // Nothing stored: on; a stored 0 turns it off, a stored 1 keeps it on.
    for (const Case& c : {Case{nullptr, true}, Case{"0", false}, Case{"1", true}}) {
        // A new store for each case, so a value written by the case before cannot pass for the
        // default.
        Store store;
        auto s = store.open();
        if (c.stored)
            s->SetInt(group, QStringLiteral("TryRecovery"), QByteArray(c.stored).toInt());
        CFxPreferencesImpl p;
        p.ReadFromSettings(s.get());
        EXPECT_EQ(p.GetOpenSave()->GetTryRecovery(), c.expected) << (c.stored ? c.stored : "none");
        // A change is written back under the same key and read again.
        p.GetOpenSave()->SetTryRecovery(!c.expected);
        p.WriteToSettings(s.get());
        // The option was set to the opposite of what was read: where true was expected the store
        // must now hold 0, otherwise 1.
        EXPECT_EQ(s->GetInt(group, QStringLiteral("TryRecovery")), c.expected ? 0 : 1);
        CFxPreferencesImpl again;
        again.ReadFromSettings(s.get());
        EXPECT_EQ(again.GetOpenSave()->GetTryRecovery(), !c.expected);
    }
}
