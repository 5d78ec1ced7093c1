#pragma once
// The properties of the preference groups, one list per group in its interface's order; the
// group classes register their handlers from these lists and the interface files list the same
// members. Every group also has the property Application, and the members marked SPECIAL are
// written by hand in their group's class.
//
// Rows (bus types: BOOL "b", INT "i", TEXT "s"):
//   OPTION(Member, Type, Group, Key)    a key of the current profile's option group: its
//                                       GetKey and SetKey on CFxPreferences::GetGroup()
//   VARIABLE(Member, Type, "NAME")      an application variable: a Boolean writes true or
//                                       false (1 or 0 to a number), a number reaches a 16-bit
//                                       variable as its low 16 bits (one that does not fit in
//                                       16 bits is refused) and is read sign-extended
//   BIT(Member, Type, "NAME", bit)      one bit of an application variable, the others kept:
//                                       BOOL sets it for true, INT sets it to the value's
//                                       lowest bit and reads it as 0 or 1
//   FILE(Member, Kind, Stem)            a file location of the current profile: LIST (the
//                                       folders joined by ";", each with one "/", read; split
//                                       at ";" written), TEXT, or
//                                       READ (no setter)
//   SPECIAL(Member)                     hand-written

#define VX_PREFS_FILES(OPTION, VARIABLE, BIT, FILE, SPECIAL) \
  FILE(SupportPath, LIST, SupportPaths) \
  FILE(DriversPath, LIST, DriversPaths) \
  FILE(MenuFile, TEXT, MenuFile) \
  FILE(HelpFilePath, TEXT, HelpFile) \
  FILE(DefaultInternetURL, TEXT, DefaultInternetURL) \
  FILE(ConfigFile, READ, ConfigFile) \
  FILE(TextEditor, TEXT, TextEditor) \
  FILE(MainDictionary, TEXT, MainDictionary) \
  FILE(CustomDictionary, TEXT, CustomDictionary) \
  FILE(AltFontFile, TEXT, AltFontFile) \
  FILE(FontFileMap, TEXT, FontFileMap) \
  FILE(PrintFile, TEXT, PrintFile) \
  FILE(PrintSpoolExecutable, TEXT, PrintSpoolExecutable) \
  FILE(PostScriptPrologFile, TEXT, PostScriptPrologFile) \
  FILE(PrintSpoolerPath, TEXT, PrintSpoolerPath) \
  SPECIAL(AutoSavePath) \
  FILE(TemplateDwgPath, TEXT, TemplateDwgPath) \
  FILE(LogFilePath, TEXT, LogFilePath) \
  FILE(TempFilePath, TEXT, TempPath) \
  SPECIAL(TempXrefPath) \
  FILE(TextureMapPath, LIST, TextureMapPaths) \
  FILE(AltTabletMenuFile, TEXT, AltTabletMenuFile) \
  SPECIAL(SetProjectFilePath) \
  SPECIAL(GetProjectFilePath) \
  FILE(PrinterConfigPath, LIST, PrinterConfigPaths) \
  FILE(PrinterDescPath, LIST, PrinterDescPaths) \
  FILE(PrinterStyleSheetPath, LIST, PrinterStyleSheetPaths) \
  FILE(WorkspacePath, LIST, WorkspacePaths) \
  SPECIAL(ObjectARXPath) \
  FILE(ColorBookPath, LIST, ColorBookPaths) \
  FILE(ToolPalettePath, LIST, ToolPalettePaths)

#define VX_PREFS_DISPLAY(OPTION, VARIABLE, BIT, FILE, SPECIAL) \
  OPTION(LayoutDisplayMargins, BOOL, Display, LayoutDisplayMargins) \
  OPTION(LayoutDisplayPaper, BOOL, Display, LayoutDisplayPaper) \
  OPTION(LayoutDisplayPaperShadow, BOOL, Display, LayoutDisplayPaperShadow) \
  OPTION(LayoutShowPlotSetup, BOOL, Display, LayoutShowPlotSetup) \
  OPTION(LayoutCreateViewport, BOOL, Display, LayoutCreateViewport) \
  OPTION(DisplayScrollBars, BOOL, Display, DisplayScrollBars) \
  OPTION(DisplayScreenMenu, BOOL, Display, DisplayScreenMenu) \
  VARIABLE(CursorSize, INT, "CURSORSIZE") \
  OPTION(DockedVisibleLines, INT, Display, DockedVisibleLines) \
  VARIABLE(ShowRasterImage, BOOL, "RTDISPLAY") \
  OPTION(GraphicsWinModelBackgrndColor, INT, Display, GraphicsWinModelBackgrndColor) \
  OPTION(ModelCrosshairColor, INT, Display, ModelCrosshairColor) \
  OPTION(GraphicsWinLayoutBackgrndColor, INT, Display, GraphicsWinLayoutBackgrndColor) \
  OPTION(TextWinBackgrndColor, INT, Display, TextWinBackgrndColor) \
  OPTION(TextWinTextColor, INT, Display, TextWinTextColor) \
  OPTION(LayoutCrosshairColor, INT, Display, LayoutCrosshairColor) \
  OPTION(AutoTrackingVecColor, INT, Display, AutoTrackingVecColor) \
  OPTION(TextFont, TEXT, Display, TextFont) \
  OPTION(TextFontStyle, INT, Display, TextFontStyle) \
  OPTION(TextFontSize, INT, Display, TextFontSize) \
  OPTION(HistoryLines, INT, Display, HistoryLines) \
  OPTION(DisplayLayoutTabs, BOOL, Display, DisplayLayoutTabs) \
  VARIABLE(ImageFrameHighlight, BOOL, "IMAGEHLT") \
  OPTION(TrueColorImages, BOOL, Display, TrueColorImages) \
  VARIABLE(XRefFadeIntensity, INT, "XFADECTL")

#define VX_PREFS_OPENSAVE(OPTION, VARIABLE, BIT, FILE, SPECIAL) \
  VARIABLE(SavePreviewThumbnail, BOOL, "RASTERPREVIEW") \
  VARIABLE(IncrementalSavePercent, INT, "ISAVEPERCENT") \
  VARIABLE(AutoSaveInterval, INT, "SAVETIME") \
  VARIABLE(CreateBackup, BOOL, "ISAVEBAK") \
  OPTION(FullCRCValidation, BOOL, OpenSave, FullCRCValidation) \
  VARIABLE(LogFileOn, BOOL, "LOGFILEMODE") \
  OPTION(TempFileExtension, TEXT, OpenSave, TempFileExtension) \
  VARIABLE(XrefDemandLoad, INT, "XLOADCTL") \
  VARIABLE(DemandLoadARXApp, INT, "DEMANDLOAD") \
  OPTION(ProxyImage, INT, OpenSave, ProxyImage) \
  VARIABLE(ShowProxyDialogBox, BOOL, "PROXYNOTICE") \
  OPTION(AutoAudit, BOOL, OpenSave, AutoAudit) \
  OPTION(SaveAsType, INT, OpenSave, SaveAsType) \
  SPECIAL(MRUNumber)

#define VX_PREFS_OUTPUT(OPTION, VARIABLE, BIT, FILE, SPECIAL) \
  OPTION(DefaultOutputDevice, TEXT, Output, DefaultOutputDevice) \
  OPTION(PrinterSpoolAlert, INT, Output, PrinterSpoolAlert) \
  OPTION(PrinterPaperSizeAlert, BOOL, Output, PrinterPaperSizeAlert) \
  OPTION(PlotLegacy, BOOL, Output, PlotLegacy) \
  VARIABLE(OLEQuality, INT, "OLEQUALITY") \
  OPTION(UseLastPlotSettings, BOOL, Output, UseLastPlotSettings) \
  VARIABLE(PlotPolicy, INT, "PSTYLEPOLICY") \
  OPTION(DefaultPlotStyleTable, TEXT, Output, DefaultPlotStyleTable) \
  VARIABLE(DefaultPlotStyleForObjects, TEXT, "DEFPLSTYLE") \
  VARIABLE(DefaultPlotStyleForLayer, TEXT, "DEFLPLSTYLE")

#define VX_PREFS_SYSTEM(OPTION, VARIABLE, BIT, FILE, SPECIAL) \
  VARIABLE(SingleDocumentMode, BOOL, "SDI") \
  OPTION(DisplayOLEScale, BOOL, System, DisplayOLEScale) \
  OPTION(StoreSQLIndex, BOOL, System, StoreSQLIndex) \
  OPTION(TablesReadOnly, BOOL, System, TablesReadOnly) \
  OPTION(EnableStartupDialog, BOOL, System, EnableStartupDialog) \
  OPTION(BeepOnError, BOOL, System, BeepOnError) \
  OPTION(ShowWarningMessages, BOOL, System, ShowWarningMessages) \
  VARIABLE(LoadAcadLspInAllDocuments, BOOL, "ACADLSPASDOC")

#define VX_PREFS_USER(OPTION, VARIABLE, BIT, FILE, SPECIAL) \
  OPTION(KeyboardAccelerator, INT, User, KeyboardAccelerator) \
  VARIABLE(KeyboardPriority, INT, "OSNAPCOORD") \
  OPTION(HyperlinkDisplayCursor, BOOL, User, HyperlinkDisplayCursor) \
  OPTION(HyperlinkDisplayTooltip, BOOL, User, HyperlinkDisplayTooltip) \
  VARIABLE(ADCInsertUnitsDefaultSource, INT, "INSUNITSDEFSOURCE") \
  VARIABLE(ADCInsertUnitsDefaultTarget, INT, "INSUNITSDEFTARGET") \
  SPECIAL(ShortCutMenuDisplay) \
  BIT(SCMDefaultMode, INT, "SHORTCUTMENU", 0) \
  BIT(SCMEditMode, INT, "SHORTCUTMENU", 1) \
  SPECIAL(SCMCommandMode) \
  BIT(SCMTimeMode, BOOL, "SHORTCUTMENU", 4) \
  OPTION(SCMTimeValue, INT, User, SCMTimeValue)

#define VX_PREFS_DRAFTING(OPTION, VARIABLE, BIT, FILE, SPECIAL) \
  BIT(DynaSnapMarker, BOOL, "DYNASNAP", 0) \
  BIT(DynaSnapMagnet, BOOL, "DYNASNAP", 2) \
  BIT(DynaSnapTooltip, BOOL, "DYNASNAP", 1) \
  VARIABLE(DynaSnapAperture, BOOL, "APBOX") \
  VARIABLE(DynaSnapApertureSize, INT, "APERTURE") \
  OPTION(DynaSnapMarkerColor, INT, Drafting, DynaSnapMarkerColor) \
  OPTION(DynaSnapMarkerSize, INT, Drafting, DynaSnapMarkerSize) \
  BIT(PolarTrackingVector, BOOL, "TRACKPATH", 1) \
  BIT(FullScreenTrackingVector, BOOL, "TRACKPATH", 0) \
  BIT(AutoTrackTooltip, BOOL, "DYNASNAP", 5) \
  OPTION(AlignmentPointAcquisition, INT, Drafting, AlignmentPointAcquisition)

#define VX_PREFS_SELECTION(OPTION, VARIABLE, BIT, FILE, SPECIAL) \
  VARIABLE(PickFirst, BOOL, "PICKFIRST") \
  VARIABLE(PickAdd, BOOL, "PICKADD") \
  VARIABLE(PickDrag, BOOL, "PICKDRAG") \
  VARIABLE(PickAuto, BOOL, "PICKAUTO") \
  VARIABLE(PickBoxSize, INT, "PICKBOX") \
  VARIABLE(DisplayGrips, BOOL, "GRIPS") \
  VARIABLE(DisplayGripsWithinBlocks, BOOL, "GRIPBLOCK") \
  VARIABLE(GripColorSelected, INT, "GRIPHOT") \
  VARIABLE(GripColorUnselected, INT, "GRIPCOLOR") \
  VARIABLE(GripSize, INT, "GRIPSIZE") \
  OPTION(PickGroup, BOOL, Selection, PickGroup)

// The Profiles group has methods only besides ActiveProfile: it is written by hand.
