#pragma once
// The stored file locations of a profile, in the order of the interface. Each row:
//   X(key, Getter, Setter, Kind, Get, Set, Path)
// key: the key in the settings group "files". Getter, Setter: the member names (Setter empty
// when Set is NONE). Kind: LIST (";"-separated folders) or TEXT. Get: GET (unchanged), FOLDER (one
// trailing separator), LANG (falls back to the language-default map) or LIST. Set: SET, CLEAN
// (a clean folder path with a trailing "/"), LIST, or NONE (no setter). Path: 1 when the value
// is a path (stored with native separators and given folder defaults), 0 for other texts.
#define FX_SYSTEM_FILES(X) \
    X(support_paths, GetSupportPaths, SetSupportPaths, LIST, LIST, LIST, 1) \
    X(drawings_paths, GetDrawingsPaths, SetDrawingsPaths, LIST, LIST, LIST, 1) \
    X(menus_paths, GetMenusPaths, SetMenusPaths, LIST, LIST, LIST, 1) \
    X(fonts_paths, GetFontsPaths, SetFontsPaths, LIST, LIST, LIST, 1) \
    X(temp_path, GetTempPath, SetTempPath, TEXT, FOLDER, SET, 1) \
    X(help_file, GetHelpFile, SetHelpFile, TEXT, LANG, SET, 1) \
    X(plot_file, GetPlotFile, SetPlotFile, TEXT, GET, SET, 1) \
    X(plot_style_tables_path, GetPlotStyleTablesPath, SetPlotStyleTablesPath, TEXT, LANG, CLEAN, 1) \
    X(wblock_path, GetWblockPath, SetWblockPath, TEXT, FOLDER, SET, 1) \
    X(multiline_style_path, GetMultilineStylePath, SetMultilineStylePath, TEXT, LANG, CLEAN, 1) \
    X(linetypes_path, GetLinetypesPath, SetLinetypesPath, TEXT, LANG, CLEAN, 1) \
    X(alias_path, GetAliasPath, SetAliasPath, TEXT, LANG, CLEAN, 1) \
    X(workspace_path, GetWorkspacePaths, SetWorkspacePaths, LIST, LIST, LIST, 1) \
    X(drivers_path, GetDriversPaths, SetDriversPaths, LIST, LIST, LIST, 1) \
    X(menu_file, GetMenuFile, SetMenuFile, TEXT, LANG, SET, 1) \
    X(enterprise_menu_file, GetEnterpriseMenuFile, SetEnterpriseMenuFile, TEXT, GET, SET, 1) \
    X(custom_icon_path, GetCustomIconPath, SetCustomIconPath, TEXT, FOLDER, SET, 1) \
    X(default_internet_url, GetDefaultInternetURL, SetDefaultInternetURL, TEXT, GET, SET, 0) \
    X(config_file, GetConfigFile, , TEXT, GET, NONE, 1) \
    X(text_editor, GetTextEditor, SetTextEditor, TEXT, GET, SET, 1) \
    X(main_dictionary, GetMainDictionary, SetMainDictionary, TEXT, GET, SET, 1) \
    X(custom_dictionary, GetCustomDictionary, SetCustomDictionary, TEXT, GET, SET, 1) \
    X(alt_font_file, GetAltFontFile, SetAltFontFile, TEXT, GET, SET, 1) \
    X(font_file_map, GetFontFileMap, SetFontFileMap, TEXT, GET, SET, 1) \
    X(print_file, GetPrintFile, SetPrintFile, TEXT, GET, SET, 1) \
    X(print_spool_executable, GetPrintSpoolExecutable, SetPrintSpoolExecutable, TEXT, GET, SET, 1) \
    X(post_script_prolog_file, GetPostScriptPrologFile, SetPostScriptPrologFile, TEXT, GET, SET, 1) \
    X(print_spooler_path, GetPrintSpoolerPath, SetPrintSpoolerPath, TEXT, FOLDER, SET, 1) \
    X(printer_config_path, GetPrinterConfigPaths, SetPrinterConfigPaths, LIST, LIST, LIST, 1) \
    X(printer_desc_path, GetPrinterDescPaths, SetPrinterDescPaths, LIST, LIST, LIST, 1) \
    X(printer_style_sheet_path, GetPrinterStyleSheetPaths, SetPrinterStyleSheetPaths, LIST, LIST, LIST, 1) \
    X(color_book_path, GetColorBookPaths, SetColorBookPaths, LIST, LIST, LIST, 1) \
    X(smartnew_template_file, GetSmartNewTemplateFile, SetSmartNewTemplateFile, TEXT, GET, SET, 1) \
    X(page_setup_overrides_template_path, GetPageSetupOverridesTemplatePath, SetPageSetupOverridesTemplatePath, TEXT, GET, SET, 1) \
    X(tool_palette_path, GetToolPalettePaths, SetToolPalettePaths, LIST, LIST, LIST, 1) \
    X(log_file_path, GetLogFilePath, SetLogFilePath, TEXT, FOLDER, SET, 1) \
    X(plot_log_file_path, GetPlotLogFilePath, SetPlotLogFilePath, TEXT, FOLDER, SET, 1) \
    X(template_dwg_path, GetTemplateDwgPath, SetTemplateDwgPath, TEXT, LANG, CLEAN, 1) \
    X(texture_map_path, GetTextureMapPaths, SetTextureMapPaths, LIST, LIST, LIST, 1) \
    X(alt_tablet_menu_file, GetAltTabletMenuFile, SetAltTabletMenuFile, TEXT, GET, SET, 1) \
    X(vsta_templates, GetVstaTemplates, SetVstaTemplates, TEXT, GET, SET, 1) \
    X(vsta_hostid, GetVstaHostId, SetVstaHostId, TEXT, GET, SET, 0) \
    X(xref_path, GetXrefPath, SetXrefPath, TEXT, FOLDER, SET, 1) \
    X(print_settings_path, GetPrintSettingsPath, SetPrintSettingsPath, TEXT, FOLDER, SET, 1)

#define FX_SYSFILE_GETDECL_LIST(Getter) virtual std::vector<CFxString> Getter() const = 0;
#define FX_SYSFILE_GETDECL_TEXT(Getter) virtual CFxString Getter() const = 0;
#define FX_SYSFILE_SETDECL_LIST_LIST(Setter) virtual void Setter(const std::vector<CFxString>& value) = 0;
#define FX_SYSFILE_SETDECL_TEXT_SET(Setter) virtual void Setter(const CFxString& value) = 0;
#define FX_SYSFILE_SETDECL_TEXT_CLEAN(Setter) virtual void Setter(const CFxString& value) = 0;
#define FX_SYSFILE_SETDECL_TEXT_NONE(Setter)
#define FX_SYSFILE_DECLARE(key, Getter, Setter, Kind, Get, Set, Path) \
    FX_SYSFILE_GETDECL_##Kind(Getter) FX_SYSFILE_SETDECL_##Kind##_##Set(Setter)
