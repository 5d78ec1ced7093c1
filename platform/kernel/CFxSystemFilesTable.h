#pragma once
// The stored file locations of a profile, in the order of the interface. Each row:
//   X(key, Stem, Kind, Get, Set, Path)
// key: the key in the settings group "files". Stem: the getter and setter are GetStem and
// SetStem. Kind: LIST (";"-separated folders) or TEXT. Get: GET (unchanged), FOLDER (one
// trailing separator), LANG (falls back to the language-default map) or LIST. Set: SET, CLEAN
// (a clean folder path with a trailing "/"), LIST, or NONE (no setter). Path: 1 when the value
// is a path (stored with native separators and given folder defaults), 0 for other texts.
#define FX_SYSTEM_FILES(X) \
    X(support_paths, SupportPaths, LIST, LIST, LIST, 1) \
    X(drawings_paths, DrawingsPaths, LIST, LIST, LIST, 1) \
    X(menus_paths, MenusPaths, LIST, LIST, LIST, 1) \
    X(fonts_paths, FontsPaths, LIST, LIST, LIST, 1) \
    X(temp_path, TempPath, TEXT, FOLDER, SET, 1) \
    X(help_file, HelpFile, TEXT, LANG, SET, 1) \
    X(plot_file, PlotFile, TEXT, GET, SET, 1) \
    X(plot_style_tables_path, PlotStyleTablesPath, TEXT, LANG, CLEAN, 1) \
    X(wblock_path, WblockPath, TEXT, FOLDER, SET, 1) \
    X(multiline_style_path, MultilineStylePath, TEXT, LANG, CLEAN, 1) \
    X(linetypes_path, LinetypesPath, TEXT, LANG, CLEAN, 1) \
    X(alias_path, AliasPath, TEXT, LANG, CLEAN, 1) \
    X(workspace_path, WorkspacePaths, LIST, LIST, LIST, 1) \
    X(drivers_path, DriversPaths, LIST, LIST, LIST, 1) \
    X(menu_file, MenuFile, TEXT, LANG, SET, 1) \
    X(enterprise_menu_file, EnterpriseMenuFile, TEXT, GET, SET, 1) \
    X(custom_icon_path, CustomIconPath, TEXT, FOLDER, SET, 1) \
    X(default_internet_url, DefaultInternetURL, TEXT, GET, SET, 0) \
    X(config_file, ConfigFile, TEXT, GET, NONE, 1) \
    X(text_editor, TextEditor, TEXT, GET, SET, 1) \
    X(main_dictionary, MainDictionary, TEXT, GET, SET, 1) \
    X(custom_dictionary, CustomDictionary, TEXT, GET, SET, 1) \
    X(alt_font_file, AltFontFile, TEXT, GET, SET, 1) \
    X(font_file_map, FontFileMap, TEXT, GET, SET, 1) \
    X(print_file, PrintFile, TEXT, GET, SET, 1) \
    X(print_spool_executable, PrintSpoolExecutable, TEXT, GET, SET, 1) \
    X(post_script_prolog_file, PostScriptPrologFile, TEXT, GET, SET, 1) \
    X(print_spooler_path, PrintSpoolerPath, TEXT, FOLDER, SET, 1) \
    X(printer_config_path, PrinterConfigPaths, LIST, LIST, LIST, 1) \
    X(printer_desc_path, PrinterDescPaths, LIST, LIST, LIST, 1) \
    X(printer_style_sheet_path, PrinterStyleSheetPaths, LIST, LIST, LIST, 1) \
    X(color_book_path, ColorBookPaths, LIST, LIST, LIST, 1) \
    X(smartnew_template_file, SmartNewTemplateFile, TEXT, GET, SET, 1) \
    X(page_setup_overrides_template_path, PageSetupOverridesTemplatePath, TEXT, GET, SET, 1) \
    X(tool_palette_path, ToolPalettePaths, LIST, LIST, LIST, 1) \
    X(log_file_path, LogFilePath, TEXT, FOLDER, SET, 1) \
    X(plot_log_file_path, PlotLogFilePath, TEXT, FOLDER, SET, 1) \
    X(template_dwg_path, TemplateDwgPath, TEXT, LANG, CLEAN, 1) \
    X(texture_map_path, TextureMapPaths, LIST, LIST, LIST, 1) \
    X(alt_tablet_menu_file, AltTabletMenuFile, TEXT, GET, SET, 1) \
    X(vsta_templates, VstaTemplates, TEXT, GET, SET, 1) \
    X(vsta_hostid, VstaHostId, TEXT, GET, SET, 0) \
    X(xref_path, XrefPath, TEXT, FOLDER, SET, 1) \
    X(print_settings_path, PrintSettingsPath, TEXT, FOLDER, SET, 1)

#define FX_SYSFILE_GETDECL_LIST(Stem) virtual std::vector<CFxString> Get##Stem() const = 0;
#define FX_SYSFILE_GETDECL_TEXT(Stem) virtual CFxString Get##Stem() const = 0;
#define FX_SYSFILE_SETDECL_LIST_LIST(Stem) virtual void Set##Stem(const std::vector<CFxString>& value) = 0;
#define FX_SYSFILE_SETDECL_TEXT_SET(Stem) virtual void Set##Stem(const CFxString& value) = 0;
#define FX_SYSFILE_SETDECL_TEXT_CLEAN(Stem) virtual void Set##Stem(const CFxString& value) = 0;
#define FX_SYSFILE_SETDECL_TEXT_NONE(Stem)
#define FX_SYSFILE_DECLARE(key, Stem, Kind, Get, Set, Path) \
    FX_SYSFILE_GETDECL_##Kind(Stem) FX_SYSFILE_SETDECL_##Kind##_##Set(Stem)
