#pragma once
// CFxHostAppServicesImpl: the engine's host services for this program, and the holder of every
// application-level variable. One getter and one setter per variable, the members, the value
// checks, loading and saving all come from the one variable table (AppVariables.def): the
// standard registry variables override the engine's own accessors, the program's own follow.
// Computed getters and setters with side effects are the tag overloads computeValue and
// applySpecial below; every other accessor is the table's plain one.
#include "CFxHostAppServices.h"
#include "CFxRecoveryRoad.h"
#include "CFxRegistryVariables.h"
#include "CFxSysVariable.h"
#include "OdDb.h"
#include "OdDbTextStyleFonts.h"
#include "OdGePoint2d.h"
#include "OdStaticRxObject.h"
#include "SysVarTableFormat.h"

#include <QStringList>
#include <map>
#include <type_traits>
#include <utility>

class CFxSettingsImpl;
class CFxProgressor;
class OdHatchPatternManager;

// One empty type per variable, to choose the accessor overloads of a variable.
namespace CFxAppVar
{
#define VX_SYSVAR(Id, CppName, ...) struct Tag##CppName {};
#include "AppVariables.def"
#undef VX_SYSVAR
} // namespace CFxAppVar

class CFxHostAppServicesImpl : public CFxHostAppServices, public CFxRegistryVariables,
                               public OdDbTextStyleFonts::PlacementListener
{
public:
  CFxHostAppServicesImpl();
  ~CFxHostAppServicesImpl() override;
  CFxHostAppServicesImpl(const CFxHostAppServicesImpl&) = delete;
  CFxHostAppServicesImpl& operator=(const CFxHostAppServicesImpl&) = delete;

  // The one object, as the service object hands it out; null when there is none.
  static CFxHostAppServicesImpl* instance();

  // Engine host services.
  OdString findFile(const OdString& fileName, OdDbBaseDatabase* database = nullptr,
                    FindFileHint hint = kDefault) override;
  OdDbHostAppProgressMeter* newProgressMeter() override;
  void releaseProgressMeter(OdDbHostAppProgressMeter* meter) override;
  const OdString program() override;
  const OdString product() override;
  // The product name shown in message titles: the program's name.
  OdString GetProductName() const;
  const OdString companyName() override;
  const OdString releaseMajorMinorString() override;
  int releaseMajorVersion() override;
  int releaseMinorVersion() override;
  const OdString versionString() override;
  void warning(OdResult warningCode) override;
  void warning(const OdString& message) override;
  void warning(const OdError& error) override;
  OdDbUndoControllerPtr MakeUndoController() override;
  bool ttfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName) override;
  OdString getAlternateFontName() const override;
  OdString getFontMapFileName() const override;
  OdString getPreferableFont(const OdString& fontName, OdFontType fontType) override;
  OdString getSubstituteFont(const OdString& fontName, OdFontType fontType) override;
  // While the fonts of one drawing are placed, the substitutions made are told in one line at
  // the end, and the user is asked for a font at most once: a later font of the kind asked for
  // takes the same answer, any other goes without a substitute.
  void fontPlacementStarted(OdDbDatabase* database) override;
  void fontPlacementEnded(OdDbDatabase* database) override;
  OdRxClass* databaseClass() const override;
  // A new bitmap device of the render library, made by the service object (CreateBitmapDevice),
  // whose error (before its start-up) reaches the caller.
  OdRxObjectPtr bitmapDevice() override;
  OdDbDatabasePtr createDatabase(bool createDefault = true,
                                 OdDb::MeasurementValue measurement = OdDb::kEnglish) override;
  OdDbDatabasePtr readFile(const OdString& fileName, bool allowCPConversion = false,
                           bool partialLoad = false, int shareMode = 0x40,
                           const OdString& password = OdString()) override;
  OdDbDatabasePtr readFile(OdStreamBuf* stream, bool allowCPConversion = false,
                           bool partialLoad = false, const OdString& password = OdString()) override;
  OdDbDatabasePtr recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo = nullptr,
                              const OdString& password = OdString()) override;
  bool getPassword(const OdString& drawingName, bool isXref, OdString& password) override;
  OdHatchPatternManager* patternManager() override;

  // Kernel host services.
  bool LookupFontSubstitution(const CFxString& fontName, CFxString& substitute,
                              bool engineFallbacks) override;
  bool CanMapName(const CFxString& name, const CFxString& group) override;
  CFxString MapName(const CFxString& name) override;
  CFxString MapVariableName(const CFxString& name) override;
  CFxString UnmapName(const CFxString& key) override;
  void PrintAuditLine(OdAuditInfo* auditInfo, const OdString& line, int printDest) override;
  void SetLastPrompt(const CFxString& line) override;
  void SetLastPromptLine(const QString& line) override;

  // Stores a substitute for a font and reports it on the command line; returns the substitute.
  OdString RecordFontSubstitution(const CFxString& fontName, const CFxString& substitute);
  // The substitute for a missing font (the substitute-font query).
  OdString ResolveAlternateFont(const OdString& fontName, OdFontType fontType);

  // The accessors of every application-level variable: getNAME and setNAME. A refused value
  // raises OdError_InvalidSysvarValue with the variable's name and changes nothing.
#define VX_SYSVAR(Id, CppName, Name, Type, ...) \
  virtual Type get##CppName() const;            \
  virtual void set##CppName(Type value);
#include "AppVariables.def"
#undef VX_SYSVAR

  // Gives every variable its value from the profile's group "variables", or its default.
  // A value that its variable refuses is replaced by the default; each such case is
  // reported (LoadReport, and on the command line when there is one). Never stops half-way.
  void LoadRegistryVariables(CFxSettingsImpl* settings) override;
  // Writes every persistent variable into the profile's group "variables".
  void SaveRegistryVariables(CFxSettingsImpl* settings) override;
  // A text variable by its name, for the settings (empty for a name that is not a text
  // variable); SetText goes through the variable's setter and its check (an unknown name
  // raises OdError_InvalidSysvarValue).
  QString GetText(const QString& name) const override;
  void SetText(const QString& name, const QString& value) override;
  long GetLanguage() const override;
  // The problems the last load met, one line each.
  const QStringList& LoadReport() const { return m_loadReport; }

  // When the store holds the first-run marker: removes it and answers true.
  static bool TakeFirstRunFlag(CFxSettingsImpl* settings);
  // Sets FCTEMPLATE to the metric or imperial template by the system's measurement system.
  void ChooseDefaultTemplate(CFxSettingsImpl* settings);

  // The number CDATE gives for a moment: yyyymmdd.hhmmsscc, computed arithmetically.
  static double DateAsNumber(int year, int month, int day, int hour, int minute, int second,
                             int milliseconds);

  // The recovery a failed read offers, while one is set (see CFxRecoveryRoad.h); returns the
  // road it replaces, for its setter to put back.
  CFxRecoveryRoad SetRecoveryRoad(CFxRecoveryRoad road) { std::swap(road, m_recoveryRoad); return road; }
  const CFxRecoveryRoad& GetRecoveryRoad() const { return m_recoveryRoad; }

private:
  // The member of a variable, with its identifier and value type.
  template <int Id, class T> using Var = OdStaticRxObject<CFxSysVariable<Id, T>>;

  // The base's copy of a standard registry variable; none for the program's own.
  template <class Tag> static std::nullptr_t mirrorOf(CFxHostAppServicesImpl*, Tag) { return nullptr; }
#define ODDB_HS_MIRROR(Type, Name, Default) \
  static Type* mirrorOf(CFxHostAppServicesImpl* self, CFxAppVar::Tag##Name) { return &self->m_##Name; }
  ODDB_STANDARD_REGVARS(ODDB_HS_MIRROR)
#undef ODDB_HS_MIRROR

  // Generic accessor bodies shared by every variable.
  template <bool Computed, class Tag, class V>
  static auto readVar(const CFxHostAppServicesImpl* self, Tag tag, const V& var)
  {
    if constexpr (Computed) {
      return self->computeValue(tag);
    } else {
      if constexpr (std::is_same_v<Tag, CFxAppVar::TagLASTPROMPT>)
        self->SettleLastPrompt();
      return var.m_value;
    }
  }
  template <class Tag, class V, class T, class C, class M>
  static void writeVar(CFxHostAppServicesImpl* self, Tag tag, V& var, T value, const C& check,
                       const char* name, M* mirror);
  template <class Tag, class V, class T, class C>
  static void writeVar(CFxHostAppServicesImpl* self, Tag tag, V& var, T value, const C& check,
                       const char* name, std::nullptr_t)
  {
    writeVar(self, tag, var, std::move(value), check, name, static_cast<T*>(nullptr));
  }
  [[noreturn]] static void refuse(const char* name);
  // True while a drawing is active.
  static bool hasActiveDrawing();

  // LASTPROMPT's text is worked out from the command window's last line when the variable is
  // read (or written): until then the line waits here. The value is a cache of the line's text,
  // which a const read may fill.
  void SettleLastPrompt() const;
  // Drops the waiting line: the value was set otherwise (a load, the setter).
  void ForgetLastPromptLine() const { m_lastPromptLine = QString(); m_lastPromptPending = false; }
  mutable QString m_lastPromptLine;   // the line whose text LASTPROMPT holds or is to hold
  mutable bool m_lastPromptPending = false;   // its text is not worked out yet

  // Computed getters.
  OdString computeValue(CFxAppVar::TagDCTCUST) const;
  OdString computeValue(CFxAppVar::TagDCTMAIN) const;
  short computeValue(CFxAppVar::TagDIMFIT) const;
  OdString computeValue(CFxAppVar::TagFONTMAP) const;
  OdString computeValue(CFxAppVar::TagMTEXTED) const;
  OdInt32 computeValue(CFxAppVar::TagOSNAPHATCH) const;
  OdInt32 computeValue(CFxAppVar::TagSELECTBOX) const;
  short computeValue(CFxAppVar::TagUOSNAP) const;
  short computeValue(CFxAppVar::TagACTDB) const;
  OdString computeValue(CFxAppVar::TagREFEDITNAME) const;
  OdString computeValue(CFxAppVar::TagACADPREFIX) const;
  short computeValue(CFxAppVar::TagACTRECORDERSTATE) const;
  double computeValue(CFxAppVar::TagCDATE) const;
  short computeValue(CFxAppVar::TagCLEANSCREENSTATE) const;
  short computeValue(CFxAppVar::TagCLISTATE) const;
  OdString computeValue(CFxAppVar::TagCPROFILE) const;
  OdString computeValue(CFxAppVar::TagLOCALE) const;
  OdInt32 computeValue(CFxAppVar::TagMEMORYSIZE) const;
  OdString computeValue(CFxAppVar::TagMYDOCUMENTSPREFIX) const;
  short computeValue(CFxAppVar::TagOPMSTATE) const;
  OdString computeValue(CFxAppVar::TagPLATFORM) const;
  OdString computeValue(CFxAppVar::TagPRODUCT) const;
  OdString computeValue(CFxAppVar::TagPROGRAM) const;
  OdString computeValue(CFxAppVar::TagROAMABLEROOTPREFIX) const;
  OdGePoint2d computeValue(CFxAppVar::TagSCREENSIZE) const;
  OdString computeValue(CFxAppVar::TagTEMPPREFIX) const;
  short computeValue(CFxAppVar::TagVPMAXIMIZEDSTATE) const;

  // Setters with side effects; false refuses the value.
  bool applySpecial(CFxAppVar::TagDCTCUST, const OdString& value);
  bool applySpecial(CFxAppVar::TagDCTMAIN, const OdString& value);
  bool applySpecial(CFxAppVar::TagFONTMAP, const OdString& value);
  bool applySpecial(CFxAppVar::TagMTEXTED, const OdString& value);
  bool applySpecial(CFxAppVar::TagDIMFIT, short value);
  bool applySpecial(CFxAppVar::TagOSNAPHATCH, OdInt32 value);
  bool applySpecial(CFxAppVar::TagSELECTBOX, OdInt32 value);
  bool applySpecial(CFxAppVar::TagUOSNAP, short value);
  bool applySpecial(CFxAppVar::TagACTDB, short value);
  bool applySpecial(CFxAppVar::TagREFEDITNAME, const OdString& value);

  // Loading and saving one variable.
  void reportLoad(const QString& line);
  // One of the program's own variables, straight into its member.
  template <class Tag, class V, class C>
  void LoadVariable(Tag tag, V& var, const char* name, const C& check, CFxSettingsImpl* settings,
                    VxSysVarPersist::Value persist, const typename V::value_type& def);
  // One standard registry variable, through its setter.
  template <class T, class C>
  void LoadStandardVariable(const char* name, CFxSettingsImpl* settings, const C& check,
                            void (CFxHostAppServicesImpl::*setter)(T), const T& def);
  // The stored value of one of the program's own variables (its member, never its getter).
  template <class T>
  void SaveVariable(const CFxString& name, CFxSettingsImpl* settings, const T* value);
  // One standard registry variable, as its getter gives it.
  template <class T>
  void SaveStandardVariable(const CFxString& name, CFxSettingsImpl* settings,
                            T (CFxHostAppServicesImpl::*getter)() const);
  template <int Id, class Tag, class V, class C, class T>
  void loadRow(bool standardPhase, Tag tag, V& var, const char* name, const C& check,
               CFxSettingsImpl* settings, VxSysVarPersist::Value persist,
               void (CFxHostAppServicesImpl::*setter)(T), const T& def)
  {
    if constexpr (Id >= 4505) {
      if (standardPhase)
        LoadStandardVariable<T>(name, settings, check, setter, def);
    } else {
      if (!standardPhase)
        LoadVariable(tag, var, name, check, settings, persist, def);
    }
  }
  void initialiseDefaults();

  // The variables, in table order.
#define VX_SYSVAR(Id, CppName, Name, Type, ...) Var<Id, Type> m_var##CppName;
#include "AppVariables.def"
#undef VX_SYSVAR

  OdSmartPtr<OdHatchPatternManager> m_pHatchPatternManager;
  CFxProgressor* m_pProgressor = nullptr;
  std::map<CFxString, CFxString> m_fontSubstitutions;
  // The placement of one drawing's fonts under way.
  struct FontPlacement
  {
    int depth = 0;       // a placement begun inside another (during the dialog) joins it
    bool active = false;
    bool asked = false;                                        // the font dialog was shown
    std::map<int, CFxString> answers;                          // its answer, by font type
    std::vector<std::pair<CFxString, CFxString>> substituted;  // (font, substitute), in order
  };
  FontPlacement m_fontPlacement;
  void TellFontSubstitutions(const std::vector<std::pair<CFxString, CFxString>>& substituted);
  QStringList m_loadReport;
  CFxRecoveryRoad m_recoveryRoad;
};
