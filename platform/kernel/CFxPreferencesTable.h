/*
 * Keeps the options as rows of data that the preprocessor turns into code. A user hands the name
 * of a row macro to a group's list, and the list invokes it once per row, so different row macros
 * can draw different code from the same rows. The row macro at the end declares the accessors, and
 * the group interfaces expand it inside their class bodies. A row macro must accept all five
 * arguments even when, like that one, it uses only the first two.
 */
#pragma once
// The option groups of a profile, one X-macro list per group. Each row:
//   X(Key, Type, Default, Written, Acts)
// Key: the settings key and the stem of the getter and setter names (GetKey, SetKey).
// Type: BOOL, INT, INT16, DOUBLE, INT64 or STRING. Default: the value when the profile's file
// does not hold the key. Written: 0 for options that are read but never stored. Acts: ACTS for
// a setter that also acts on the user interface (its body is written by hand), VIEWS for an
// option the drawing views read as they paint (a change paints every open view anew), else PLAIN.

#define FX_PREFS_SELECTION(X) \
    X(PickGroup, BOOL, false, 1, PLAIN)

// With FX_PREF_DECLARE the first row becomes int GetDynaSnapMarkerColor() const and void
// SetDynaSnapMarkerColor(const int& value), both pure virtual. The default 2 plays no part in the
// declarations.
#define FX_PREFS_DRAFTING(X) \
    X(DynaSnapMarkerColor, INT, 2, 1, PLAIN) \
    X(DynaSnapMarkerSize, INT, 10, 1, PLAIN) \
    X(AlignmentPointAcquisition, INT, 0, 1, PLAIN)

// A new row adds two pure virtual functions to the group's interface, so a concrete class stays
// abstract until it has both.
#define FX_PREFS_ENTERPOINT(X) \
    X(RemainOnScreen, BOOL, false, 1, PLAIN) \
    X(AngDistTogether, BOOL, false, 1, PLAIN) \
    X(PresetRelativePoint, BOOL, false, 1, PLAIN)

// Each row but the last ends in a backslash. A row added at the end needs one put on the row
// before it, or it falls outside the list.
#define FX_PREFS_MATRIXTOOLBAR(X) \
    X(ExtendedView, BOOL, true, 1, PLAIN) \
    X(PreferredColumnCount, INT, 1, 1, PLAIN)

// INT16 is an unsigned short at the interface, so the values of such an option run from 0 to
// 65535.
#define FX_PREFS_HATCH(X) \
    X(DefaultGradientColor, INT16, 1, 1, PLAIN)

// The order of the rows is the order in which the virtual functions are declared. Adding, removing
// or moving a row therefore changes the interface's table of virtual functions, and all code that
// uses the group must be compiled again.
#define FX_PREFS_PACKANDGO(X) \
    X(PackageType, INT16, 0, 1, PLAIN) \
    X(SaveFormat, INT16, 0, 1, PLAIN) \
    X(DestFolder, STRING, "", 1, PLAIN) \
    X(DestFile, STRING, "", 1, PLAIN) \
    X(DestAction, INT16, 0, 1, PLAIN) \
    X(FilePathOption, INT16, 0, 1, PLAIN) \
    X(RootFolder, STRING, "", 1, PLAIN) \
    X(BindXRef, BOOL, false, 1, PLAIN) \
    X(BindType, INT16, 0, 1, PLAIN) \
    X(PurgeDatabase, BOOL, false, 1, PLAIN) \
    X(IncludeFont, BOOL, false, 1, PLAIN) \
    X(IncludeUnloadedReferences, BOOL, false, 1, PLAIN) \
    X(IncludePrintConfigs, BOOL, true, 1, PLAIN) \
    X(SearchPath, STRING, "", 1, PLAIN)

// Colours are 0x00BBGGRR.
#define FX_PREFS_DISPLAY(X) \
    X(LayoutDisplayMargins, BOOL, true, 1, VIEWS) \
    X(LayoutDisplayPaper, BOOL, true, 1, VIEWS) \
    X(LayoutDisplayPaperShadow, BOOL, true, 1, VIEWS) \
    X(LayoutShowPlotSetup, BOOL, true, 1, PLAIN) \
    X(LayoutCreateViewport, BOOL, true, 1, PLAIN) \
    X(DisplayScrollBars, BOOL, false, 1, ACTS) \
    X(DisplayScreenMenu, BOOL, false, 1, PLAIN) \
    X(DisplayLayoutTabs, BOOL, true, 1, ACTS) \
    X(TrueColorImages, BOOL, false, 1, PLAIN) \
    X(DockedVisibleLines, INT, 0, 1, ACTS) \
    X(GraphicsWinModelBackgrndColor, INT, 0, 1, VIEWS) \
    X(ModelCrosshairColor, INT, 16777215, 1, VIEWS) \
    X(GraphicsWinLayoutBackgrndColor, INT, 16777215, 1, VIEWS) \
    X(TextWinBackgrndColor, INT, 0, 1, ACTS) \
    X(TextWinTextColor, INT, 0, 1, ACTS) \
    X(LayoutCrosshairColor, INT, 0, 1, VIEWS) \
    X(AutoTrackingVecColor, INT, 16777215, 1, VIEWS) \
    X(LayoutAutoTrackingVecColor, INT, 0, 1, VIEWS) \
    X(TextFont, STRING, "Courier", 1, ACTS) \
    X(TextFontStyle, INT, 0, 1, ACTS) \
    X(TextFontSize, INT, 10, 1, ACTS) \
    X(HistoryLines, INT, 400, 1, ACTS) \
    X(CrosshairTintMode, BOOL, true, 1, PLAIN) \
    X(CrosshairXAxisColor, INT, 255, 1, PLAIN) \
    X(CrosshairYAxisColor, INT, 65280, 1, PLAIN) \
    X(CrosshairZAxisColor, INT, 16711680, 1, PLAIN) \
    X(UseLargeToolbarsButtons, BOOL, false, 1, ACTS) \
    X(DisplayOptionToolbar, BOOL, false, 1, PLAIN) \
    X(LineTypeShowDetails, BOOL, false, 1, PLAIN) \
    X(PropertiesWindowDisplayMode, INT, 2, 1, PLAIN) \
    X(LargeToolbarsIconSize, INT, 24, 1, PLAIN) \
    X(SmallToolbarsIconSize, INT, 20, 1, PLAIN) \
    X(ColorComboBoxSortMode, BOOL, false, 1, PLAIN) \
    X(RefeditBackgrndColor, INT, 5987163, 0, PLAIN) \
    X(OptionsToolbarMode, INT, 0, 1, PLAIN)

// The custom scale is kept as two numbers, 1.0 and 1.0 by default, so their quotient starts at 1
// and the denominator is not zero. In the window area the minimum equals the maximum on each axis
// until values are set, which is an area of no size.
#define FX_PREFS_PLOTSETTINGS(X) \
    X(PlotCfgName, STRING, "", 1, PLAIN) \
    X(CanonicalMediaName, STRING, "", 1, PLAIN) \
    X(UseStandardScale, BOOL, true, 1, PLAIN) \
    X(StdScaleType, INT, 0, 1, PLAIN) \
    X(CustomPrintScaleNumerator, DOUBLE, 1.0, 1, PLAIN) \
    X(CustomPrintScaleDenominator, DOUBLE, 1.0, 1, PLAIN) \
    X(PlotType, INT, 0, 1, PLAIN) \
    X(PlotViewHandle, INT64, 0, 1, PLAIN) \
    X(PlotWindowAreaXMin, DOUBLE, 0.0, 1, PLAIN) \
    X(PlotWindowAreaXMax, DOUBLE, 0.0, 1, PLAIN) \
    X(PlotWindowAreaYMin, DOUBLE, 0.0, 1, PLAIN) \
    X(PlotWindowAreaYMax, DOUBLE, 0.0, 1, PLAIN) \
    X(PlotWindowAreaZMin, DOUBLE, 0.0, 1, PLAIN) \
    X(PlotWindowAreaZMax, DOUBLE, 0.0, 1, PLAIN) \
    X(PlotCentered, BOOL, true, 1, PLAIN) \
    X(PlotRotation, INT, 0, 1, PLAIN) \
    X(PrintLineweights, BOOL, true, 1, PLAIN) \
    X(ShadePlotResLevel, INT, 0, 1, PLAIN) \
    X(ShadePlotCustomDPI, INT, 0, 1, PLAIN) \
    X(PrintToFile, BOOL, true, 1, PLAIN) \
    X(PlotPaperUnits, INT, 0, 1, PLAIN) \
    X(PrintOffsetX, DOUBLE, 0.0, 1, PLAIN) \
    X(PrintOffsetY, DOUBLE, 0.0, 1, PLAIN) \
    X(CurrentStyleSheet, STRING, "", 1, PLAIN) \
    X(PlotPlotStyles, BOOL, true, 1, PLAIN)

// A key serves both as a name in the code and as a name in the profile's file. Renaming
// PrinterSpoolAlert, say, would rename its getter and setter and also leave a value stored under
// the old key unread, so that the default 0 applies.
#define FX_PREFS_OUTPUT(X) \
    X(DefaultOutputDevice, STRING, "", 1, PLAIN) \
    X(PrinterSpoolAlert, INT, 0, 1, PLAIN) \
    X(PrinterPaperSizeAlert, BOOL, true, 1, PLAIN) \
    X(PlotLegacy, BOOL, false, 1, PLAIN) \
    X(UseLastPlotSettings, BOOL, false, 1, PLAIN) \
    X(DefaultPlotStyleTable, STRING, "", 1, PLAIN) \
    X(AutoSavePlotLog, BOOL, true, 1, PLAIN) \
    X(SaveContinuousPlotLog, BOOL, true, 1, PLAIN) \
    X(RecentPrinterName, STRING, "", 1, PLAIN) \
    X(SaveChangesToLayout, BOOL, false, 1, PLAIN)

// 3DMousePlugged begins with a digit and is no C++ name by itself. It works because the key is
// pasted behind a prefix, giving Get3DMousePlugged and Set3DMousePlugged; a row macro that used
// the bare key as a name would not compile with this list.
#define FX_PREFS_SYSTEM(X) \
    X(DisplayOLEScale, BOOL, true, 1, PLAIN) \
    X(StoreSQLIndex, BOOL, true, 1, PLAIN) \
    X(TablesReadOnly, BOOL, false, 1, PLAIN) \
    X(EnableStartupDialog, BOOL, false, 1, PLAIN) \
    X(BeepOnError, BOOL, false, 1, PLAIN) \
    X(ShowWarningMessages, BOOL, false, 1, PLAIN) \
    X(HelpFileName, STRING, "", 1, PLAIN) \
    X(UsePerformanceMonitor, BOOL, false, 0, PLAIN) \
    X(CheckBackBufferIssues, BOOL, true, 1, PLAIN) \
    X(CheckForNimboUpdates, BOOL, true, 1, PLAIN) \
    X(AdditionalSupportPaths, STRING, "", 1, PLAIN) \
    X(UseDefaultFileLocationSetting, INT, 0, 0, PLAIN) \
    X(LoadMFCUI, BOOL, false, 1, PLAIN) \
    X(TopLevelMode, BOOL, false, 1, PLAIN) \
    X(3DMousePlugged, BOOL, false, 0, PLAIN) \
    X(PrintDialogQuickPreview, BOOL, false, 1, PLAIN) \
    X(SavedSystemLanguage, INT, 0, 1, PLAIN)

// Commas inside a string literal do not split a macro's arguments, so the ToggleLanguages default
// is one argument. The DrawingProperties default is one too: its adjacent literals are joined by
// the compiler, and each piece but the last must end in a semicolon or two names would run
// together. KeepPaperUnits starts at -1 and so needs the signed INT; an INT16 getter would give
// 65535.
#define FX_PREFS_USER(X) \
    X(KeyboardAccelerator, INT, 0, 1, PLAIN) \
    X(HyperlinkDisplayCursor, BOOL, true, 1, PLAIN) \
    X(HyperlinkDisplayTooltip, BOOL, true, 1, PLAIN) \
    X(SCMTimeValue, INT, 250, 1, PLAIN) \
    X(ToggleLanguages, STRING, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", 1, PLAIN) \
    X(UseFullPath, INT, 0, 1, PLAIN) \
    X(KeepPaperUnits, INT, -1, 1, PLAIN) \
    X(ApplyFilterToLayersToolbar, BOOL, false, 1, PLAIN) \
    X(DrawingProperties, STRING, "Description;PartNo;Number;Revision;Material;Weight;Finish;StockSize;" \
      "UnitOfMeasure;Cost;MakeOrBuy;LeadTime;CheckedBy;CheckedDate;DrawnBy;DrawnDate;EngineeringApproval;" \
      "EngAppDate;ManufacturingApproval;MfgAppDate;QAApproval;QAAppDate;Vendor;VendorNo;Client;Project;" \
      "Status;DateCompleted;CompanyName;Department;Division;Group;Author;Owner;Source", 1, PLAIN) \
    X(CmdLinePrompt, STRING, "", 1, PLAIN)

// A key may stand only once in a group's list, since a second row with it would declare the same
// getter and setter again in one class, which does not compile.
#define FX_PREFS_OPENSAVE(X) \
    X(FullCRCValidation, BOOL, false, 1, PLAIN) \
    X(TempFileExtension, STRING, "ds$", 1, PLAIN) \
    X(ProxyImage, INT, 1, 1, PLAIN) \
    X(AutoAudit, BOOL, false, 1, PLAIN) \
    X(SaveAsType, INT, 36, 1, PLAIN) \
    X(TryRecovery, BOOL, true, 1, PLAIN) \
    X(UseOriginalFormat, BOOL, false, 1, PLAIN) \
    X(ForceOpenWithCodepage, INT, 0, 1, PLAIN) \
    X(ForceOpenWithCtbPrintMode, BOOL, false, 1, PLAIN) \
    X(MetricTemplate, STRING, "", 1, PLAIN) \
    X(ImperialTemplate, STRING, "", 1, PLAIN)

// Types at the interface.
#define FX_PREF_GET_BOOL bool
// The row's type word is pasted onto FX_PREF_GET_ to pick one of these names. An operand of ## is
// not expanded first, so a macro called INT or BOOL in a platform header does not disturb the
// choice. A new type word needs its own line here.
#define FX_PREF_GET_INT int
#define FX_PREF_GET_INT16 unsigned short
#define FX_PREF_GET_DOUBLE double
#define FX_PREF_GET_INT64 long long
// This header does not include CFxString.h, so whoever expands a list with STRING rows into
// declarations must include it, as the group headers do.
#define FX_PREF_GET_STRING CFxString

// One pure virtual getter and setter per row.
#define FX_PREF_DECLARE(Key, Type, Default, Written, Acts) \
    virtual FX_PREF_GET_##Type Get##Key() const = 0; \
    virtual void Set##Key(const FX_PREF_GET_##Type& value) = 0;
