#pragma once
// CFxUserIOImpl: the input engine of one document, behind every question a command asks: the
// program's prompts (CFxUserIO) and the drawing engine's (OdDbUserIO). A prompt takes its
// answer from the document's input queue, or waits for it in a nested event loop where a click
// in the view or a typed answer ends the wait. Every prompt keeps its state in a frame of its
// own; the pending flag, the queue's white-space setting, the trackers, LASTPOINT and the frame
// are given back on every way out of a prompt, an exception included.
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "CFxInputAnswer.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxKeywordsResolver.h"
#include "CFxSelectionModes.h"
#include "CFxString.h"
#include "CFxUserIO.h"
#include "CFxUserIOContext.h"
#include "OdCodePage.h"
#include "OdGePlane.h"
#include "CFxGetPointModifier.h"

class CFxEdInputTracker;
class CFxNoteEditorTracker;
class CFxSelectionSet;
class CFxUserIOSite;
class OdGePlanarEnt;

class CFxUserIOImpl : public CFxUserIO, public CFxInputPointManagerImpl
{
public:
  explicit CFxUserIOImpl(CFxUserIOSite* site);
  ~CFxUserIOImpl() override;
  CFxUserIOSite* Site() const { return m_site; }

  // The document owns the engine: counting does nothing.
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  // ---- The drawing engine's prompts.
  int getKeyword(const OdString& prompt, const OdString& keywords, int defVal = -1, int options = kInpDefault,
                 OdEdIntegerTracker* tracker = nullptr) override;
  int getInt(const OdString& prompt, int options = kInpDefault, int defVal = 0, const OdString& keywords = OdString(),
             OdEdIntegerTracker* tracker = nullptr) override;
  double getReal(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                 const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) override;
  OdString getString(const OdString& prompt, int options = kInpDefault, const OdString& defVal = OdString(),
                     const OdString& keywords = OdString(), OdEdStringTracker* tracker = nullptr) override;
  OdString getFilePath(const OdString& prompt, int options = kInpDefault, const OdString& dialogCaption = OdString(),
                       const OdString& defExt = OdString(), const OdString& fileName = OdString(),
                       const OdString& filter = OdString(), const OdString& keywords = OdString(),
                       OdEdStringTracker* tracker = nullptr) override;
  void putString(const OdString& string) override;
  OdGePoint3d getPoint(const OdString& prompt, int options = kInpDefault, const OdGePoint3d* defVal = nullptr,
                       const OdString& keywords = OdString(), OdEdPointTracker* tracker = nullptr) override;
  bool GetPointOrEnter(const OdString& prompt, int options, const OdString& keywords, OdGePoint3d& point,
                       OdEdPointTracker* tracker = nullptr) override;
  double getAngle(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                  const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) override;
  double getDist(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                 const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) override;
  OdDbSelectionSetPtr select(const OdString& prompt = OdString(), int options = kInpDefault,
                             const OdDbSelectionSet* defVal = nullptr, const OdString& keywords = OdString()) override;
  // The drawing the selection sets of select() belong to (null: the site's drawing).
  void SetDatabase(OdDbDatabase* db) { m_database = db; }

  // Turns a prompt status into the engine's convention: true for a value; OdEdCancel for a
  // cancel; OdEdKeyword for a keyword of the list (its global name compared without case);
  // OdEdEmptyInput for an accepted empty answer or text that is no keyword; false otherwise.
  bool CheckInputResult(int status, const CFxKeywordArray& keywords) const;

private:
  // getPoint's question: its status, the point in point; keywords in kw.
  int AskEnginePoint(const OdString& prompt, int options, const OdGePoint3d* defVal, const CFxKeywordArray& kw,
                     OdEdPointTracker* tracker, OdGePoint3d& point);

public:

  // ---- Prompt state.
  void SetKeywords(int initFlags, const CFxKeywordArray& keywords) override;
  void SetKeywordLists(int initFlags, const QStringList& globals, const QStringList& locals) override;
  void SetInitFlags(int initFlags) override;
  const QString& GetLastInputText() const override { return m_lastInput; }
  int GetInput(QString& text) const override { text = m_lastInput; return 5100; }
  void SetLastInputText(const QString& text) override { m_lastInput = text; }
  const QString& SetDefaultKeyword(const QString& keyword) override { return m_defaultKeyword = keyword; }
  CFxUnitsFormatter GetUnitsFormatter() const override;
  bool IsPending() const override { return CFxInputPointManagerImpl::IsPending(); }
  bool IsWhiteSpaceAccepted() const override;
  // The document's active input parser: the one whose input the prompts take.
  CFxParameterParser* GetParameterParser() override;
  QString GetPromptText() const override { return m_prompt; }
  const CFxKeywordsResolver* GetPromptKeywords() const override { return &m_resolver; }
  bool IsSelectionPrompt() const override { return IsSelecting(); }
  bool IsOptionSelectionPrompt() const override { return IsSelecting() && m_frames.back()->optionSelecting; }
  bool IsPolygonSelectionPrompt() const override { return IsSelecting() && m_frames.back()->polygonSelecting; }
  int GetPromptInitFlags() const override { return GetInitFlags(); }
  void SetPrintResults(bool print) override { m_printResults = print; }
  const QString& GetPrompt() const { return m_prompt; }
  void SetPrompt(const QString& prompt) { m_prompt = prompt; }
  CFxKeywordsResolver& GetKeywordsResolver() { return m_resolver; }
  const CFxKeywordsResolver& GetKeywordsResolver() const { return m_resolver; }
  const std::vector<OdDbObjectId>& GetIdArray() const { return m_ids; }
  void SetIdArray(const std::vector<OdDbObjectId>& ids) { if (!ids.empty()) m_ids = ids; }

  // An input modifier is in progress (its questions are being asked).
  bool HasActiveModifier() const { return !m_activeModifiers.empty(); }

  // ---- Frames.
  void PushPromptFrame();
  void PopPromptFrame();
  CFxUserIOContext* GetCurrentFrame() { return m_frames.empty() ? nullptr : m_frames.back().get(); }
  int FrameCount() const { return int(m_frames.size()); }
  int GetInitFlags() const { return m_frames.empty() ? 0 : m_frames.back()->initFlags; }
  // Object-snap tracking follows the points of the innermost prompt.
  CFxOsnapPointNodes& OsnapPointNodes() override
  {
    return m_frames.empty() ? CFxInputPointManagerImpl::OsnapPointNodes() : m_frames.back()->osnapNodes;
  }
  const CFxOsnapPointNodes& OsnapPointNodes() const override
  {
    return m_frames.empty() ? CFxInputPointManagerImpl::OsnapPointNodes() : m_frames.back()->osnapNodes;
  }
  // The set a selection prompt is filling (the innermost), or null.
  const CFxSelectionSet* ActiveSelectionSet() const;
  CFxSelectionSet* ActiveSelectionSet()
  {
    return const_cast<CFxSelectionSet*>(static_cast<const CFxUserIOImpl*>(this)->ActiveSelectionSet());
  }
  // The current frame's selection state: an entity-selection prompt asks, a single pick, an
  // area (window or polygon) is being given.
  bool IsSelecting() const { return !m_frames.empty() && m_frames.back()->selecting; }
  bool IsSinglePick() const { return !m_frames.empty() && m_frames.back()->singlePick; }
  bool IsAreaMode() const { return !m_frames.empty() && m_frames.back()->areaMode; }
  // The coordinate system or the snap orientation changed: what every open frame kept of the
  // view it works in no longer holds.
  void InvalidateFrames();
  // The same, by the name the document's variable notifications use.
  void ResetInputContexts() { InvalidateFrames(); }
  // The document's drawing is detached: the prompts waiting for it end with a cancel; the grips,
  // the hot grip, the base point and what the frames kept of the view go; the engine stays
  // usable for the next drawing.
  void ReleaseInputState();

  // ---- The program's prompts.
  int GetString(bool allowSpaces, const QString& prompt, const QString& defaultValue, QString& result,
                CFxEdInputTracker* tracker = nullptr,
                const std::vector<CFxTracker*>* extraTrackers = nullptr) override;
  int GetKeyword(const QString& prompt, const QString& defaultKeyword, QString& result,
                 CFxEdInputTracker* tracker = nullptr,
                 const std::vector<CFxTracker*>* extraTrackers = nullptr) override;
  int GetReal(const QString& prompt, const double* defaultValue, double& value, const double* range = nullptr,
              const QString& invalidMessage = QString(), CFxEdInputTracker* tracker = nullptr,
              const std::vector<CFxTracker*>* extraTrackers = nullptr) override;
  int GetInteger(const QString& prompt, const int* defaultValue, int& value, const int* range = nullptr,
                 const QString& invalidMessage = QString(), CFxEdInputTracker* tracker = nullptr,
                 const std::vector<CFxTracker*>* extraTrackers = nullptr) override;
  int GetPoint(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d* base, OdGePoint3d& point,
               const QString& invalidMessage = QString()) override;
  // The point prompt with the caller's tracker (given every cursor point while the prompt waits,
  // and the answer when it succeeds; may be null) and extra trackers drawn meanwhile (may be
  // null); one of them named "CFxPickDragEnablerTracker" lets the button's release answer too.
  // A working plane given is the input point manager's while the prompt runs. Without a
  // document or its drawing the prompt fails at once with -5001.
  int GetPoint(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d* base, OdGePoint3d& point,
               CFxEdInputTracker* tracker, const QString& invalidMessage,
               const std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane = nullptr);
  int GetCorner(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d& base, OdGePoint3d& point,
                const QString& invalidMessage = QString()) override;
  // The corner prompt with the caller's tracker (given every cursor point while the prompt
  // waits; may be null), extra trackers drawn meanwhile (may be null) and a working plane that
  // is the input point manager's while the prompt runs (may be null).
  int GetCorner(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d& base, OdGePoint3d& point,
                CFxEdInputTracker* tracker, const QString& invalidMessage,
                const std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane = nullptr);
  int GetDistance(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& distance,
                  const QString& invalidMessage = QString()) override
  {
    return GetDistance(prompt, defaultValue, base, distance, nullptr, invalidMessage);
  }
  // The same with a range (minimum, then maximum, both allowed; may be null) for a distance
  // typed as a number; a distance between two points is not held to it.
  // The caller's tracker (may be null) follows the cursor, the extra trackers (may be null) draw
  // meanwhile, and a working plane given (may be null) is the input point manager's while the
  // prompt runs.
  int GetDistance(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& distance,
                  const double* range, const QString& invalidMessage, CFxEdInputTracker* tracker = nullptr,
                  const std::vector<CFxTracker*>* extraTrackers = nullptr, const OdGePlane* workingPlane = nullptr);
  int GetAngle(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& angle,
               const QString& invalidMessage = QString()) override;
  int GetOrientation(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& angle,
                     const QString& invalidMessage = QString()) override;
  // The same, with angles between two points measured in the working plane given (its X axis
  // is angle 0); the plane is the input point manager's while the prompt runs. The caller's
  // tracker (may be null) follows the cursor and the extra trackers (may be null) draw while the
  // prompt waits.
  int GetAngle(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& angle,
               const QString& invalidMessage, const OdGePlane* workingPlane, CFxEdInputTracker* tracker = nullptr,
               const std::vector<CFxTracker*>* extraTrackers = nullptr);
  int GetOrientation(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& angle,
                     const QString& invalidMessage, const OdGePlane* workingPlane,
                     CFxEdInputTracker* tracker = nullptr, const std::vector<CFxTracker*>* extraTrackers = nullptr);
  // An angle measured in a plane (null: the current coordinate system's XY plane), from the
  // plane's X axis about its normal; the default and the answer are angles in the world XY
  // plane. -5001 for a plane whose axes are parallel.
  int GetPlanarAngle(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& angle,
                     const OdGePlanarEnt* plane = nullptr, const QString& invalidMessage = QString()) override;
  // ---- Entity selection.
  // Selection modes: the low 8 bits of a mode word.
  enum SelectionMode
  {
    kSelectAuto = CFxSelectionModes::kAuto, kSelectImplied = 2, kSelectCrossing = CFxSelectionModes::kCrossing,
    kSelectNone = 4, kSelectCrossingPolygon = CFxSelectionModes::kCrossingPolygon, kSelectFence = CFxSelectionModes::kFence,
    kSelectLast = 7, kSelectPrevious = 8, kSelectWindow = CFxSelectionModes::kWindow,
    kSelectWindowPolygon = CFxSelectionModes::kWindowPolygon, kSelectAll = 11, kSelectBox = CFxSelectionModes::kBox,
    kSelectSingle = CFxSelectionModes::kSingle
  };
  // The selection keywords offered by flag: see CFxSelectionModes::Keywords.
  static constexpr int kSelectionKeywords = CFxSelectionModes::kAllKeywords;
  // Entities into the set by the mode: the interactive loop (mode 1, or an area mode without its
  // points; a window, crossing or box with one point asks only its opposite corner), or at once
  // from the given points, the last entity, the previous selection, all entities or the
  // pickfirst set. 5100 done; 5000 Enter with nothing selected; -5001 nothing selected by a
  // mode other than 1 or a wrong number of points; -5002 cancelled (the set is emptied); -5005
  // a keyword of the caller (GetInput reads it). Only entities the filter (a chain of DXF
  // pairs, may be null) lets through are taken; remove flags with 0x10 drop erased entities
  // from the set at the end.
  int GetSelection(int modeWord, CFxSelectionSet& set, int keywordFlags, const QString& prompt,
                   const QString& removePrompt, const OdResBuf* filter, std::vector<OdGePoint3d>* points, bool single,
                   int removeFlags, std::vector<CFxTracker*>* trackers);
  // The interactive selection with every selection keyword; the prompt is formatted here.
  int GetSelection(const QString& prompt, CFxSelectionSet& set, bool single = false);
  // The interactive selection loop (mode word, points and trackers as above; the first point,
  // when given, answers the first question). -5005 with an empty last input: Enter, the
  // pickfirst set taken over, or a single selection that found entities; 5100 a single pick,
  // or Last, ALL or Previous in single mode; 5000 a single selection that found nothing.
  int RunSelectionLoop(const QString& prompt, const QString& removePrompt, int initialMode, CFxSelectionSet& set,
                       std::vector<OdGePoint3d>& points, int keywordFlags, bool single,
                       std::vector<CFxTracker*>* trackers, bool pickfirstAllowed, const OdGePoint3d* firstPoint);
  int SelectByMode(int modeWord, const QString& prompt, const QString& removePrompt, CFxSelectionSet& set,
                   std::vector<OdGePoint3d>* points, int keywordFlags, bool single, std::vector<CFxTracker*>* trackers,
                   bool pickfirstAllowed);
  int SSGet(int mode, CFxSelectionSet& set, int options, const QString& prompt, const QString& removePrompt,
            const OdResBuf* filter, std::vector<OdGePoint3d>* points, bool single, int removeFlags,
            const CFxKeywordArray* keywords) override;
  std::vector<OdDbObjectId> GetPreviousSelection() const override { return m_ids; }
  // One entity by a pick: 5100 with its id, -5001 when nothing was hit.
  int GetEntity(const QString& prompt, OdDbObjectId& id, OdGePoint3d& pickPoint) override;
  // One entity into the set as the keyword flags say (see the kernel's interface): through the
  // selection of the mode they name, or a single pick; the set's remove flags, filter and
  // PICKDRAG are the prompt's while it waits.
  int GetEntity(const QString& prompt, CFxSelectionSet& set, const OdResBuf* filter, OdGePoint3d& point,
                bool& pointGiven, int keywordFlags, int removeFlags, std::vector<CFxTracker*>* trackers) override;
  // One entity inside block references, at the point given or picked (a pick that meets
  // nothing is asked again): 5100 with the innermost entity as the set's only member, the point
  // (kept as LASTPOINT), the transform from the entity's block to the world and the block
  // references it lies in, the outermost first (none and the identity for a top-level entity);
  // -5001 nothing at the point given; -5002 cancelled; -5005 a keyword of the prompt.
  int GetNestedEntity(const QString& prompt, CFxSelectionSet& set, OdGePoint3d& point, bool pointGiven,
                      OdGeMatrix3d& matrix, std::vector<OdDbObjectId>& containers)
  {
    return GetNestedEntity(prompt, set, nullptr, point, pointGiven, matrix, containers, 0, 0, nullptr);
  }
  // The same with a filter, the keyword flags that start the pick as GetEntity's do, the remove
  // flags of the prompt and its trackers (see the kernel's interface).
  int GetNestedEntity(const QString& prompt, CFxSelectionSet& set, const OdResBuf* filter, OdGePoint3d& point,
                      bool pointGiven, OdGeMatrix3d& matrix, std::vector<OdDbObjectId>& containers, int keywordFlags,
                      int removeFlags, std::vector<CFxTracker*>* trackers) override;
  // The message box's question of the kernel's interface: the dialog, or the keyword prompt
  // on the command line (SetKeywords with flags 0, then GetKeyword without a default).
  int GetMessageBoxAnswer(bool dialog, const QString& message, const QString& title, int type) override;
  // One answer of any kind, handed back untouched (for libraries that read their own input): a
  // queued token or what the user types or clicks, without prompt text, echo, keywords, input
  // modifiers or checks. acceptPress: a press of the mouse button answers; allowSpaces: a blank
  // belongs to a typed answer. The answer is a text (5005), a point (5009), a number or a
  // status (-5002 cancelled, -5001 failed).
  void GetRawInput(bool acceptPress, bool allowSpaces, CFxTracker* tracker, OdResBufPtr& answer,
                   const std::vector<CFxTracker*>* trackers = nullptr) override;

  // ---- File names.
  // The file dialogs' results, kinds and flags, as the file-dialog library numbers them.
  enum _FileNameRetVal { kFileNameOk = 5100, kFileNameNone = 5000, kFileNameError = -5001, kFileNameCancel = -5002 };
  enum _FileNameType { kFileNameOpen = 0, kFileNameSave = 1, kFileNameFolder = 2 };
  enum _FileNameFlags { kFileNameNoFlags = 0, kFileNameOverwriteNoPrompt = 0x1, kFileNameMustExist = 0x2 };
  // One file name, on the command line or through the file dialog (useDialog). With the
  // dialog, a name already queued (a script's, a program's, the rest of a typed line) answers
  // without it; a script with none left cancels (scripts never get a dialog). On the command
  // line the whole line is the name (a pair of double quotes around it taken off) and "~"
  // opens the dialog (useDialog becomes true). The dialog request (result code, parent, kind,
  // caption, default extension, filter, initial file, filter index, extra text, flags) is
  // handed to the dialog unchanged. 5100 a name in result; -5005 an empty answer without
  // default, or a keyword (GetLastInputText); -5002 cancelled; -5001 without result; otherwise
  // the dialog's status.
  int GetFileName(bool& useDialog, const QString& prompt, const QString& defaultName, int* dialogResult,
                  CFxString* result, void* parent, int type, const CFxString& caption,
                  const CFxString& defaultExtension, const CFxString& filter, const CFxString& initialFile,
                  int* filterIndex, CFxString* extra, int flags, void* unused = nullptr) override;
  // One or more names appended to results (a name already in it is not added twice); on the
  // command line the CODEPAGE option chooses the code page the files are read with: *codePage
  // then points to it (it stays until the program ends).
  int GetFileNames(bool& useDialog, const QString& prompt, const QString& defaultName, int* dialogResult,
                   std::vector<CFxString>* results, void* parent, int type, const CFxString& caption,
                   const CFxString& defaultExtension, const CFxString& filter, const CFxString& initialFile,
                   int* filterIndex, CFxString* extra, int flags, OdCodePageId** codePage) override;
  // The code page last chosen with the CODEPAGE option (CP_UNDEFINED until one is).
  static OdCodePageId& ChosenCodePage();

  // The add-on interface's raw input (see CFxUserIO).
  int KVTGetInput(const QString& prompt, int flags, AddOnInput& answer) override;
  int KVTGrRead(int flags, bool trackMoves, AddOnEvent& event) override;

  // The note is edited by a note tracker (CFxNoteEditorTracker) that takes the keys typed;
  // Enter writes the text (5100), a click in the drawing ends with the note unchanged (5000),
  // Esc cancels (-5002). Without a drawing, or for an entity that is no text, -5001.
  int EditNote(OdDbEntityPtr& entity, int mode, int option, std::vector<CFxTracker*>* extraTrackers,
               bool flag) override;
  // One wait in tracker mode: the note tracker takes the keys; the extra trackers draw. A click
  // answers with a point when accepted, the tracker's end with its status, Esc with a cancel.
  CFxInputAnswer WaitForTrackerInput(bool acceptPress, bool acceptRelease, CFxNoteEditorTracker* tracker,
                                     std::vector<CFxTracker*>* extraTrackers);

  // ---- Prompt texts.
  QString FormatPrompt(const QString& prompt) const override;
  QString FormatPromptWithNote(const QString& prompt, const QString& note) const override;
  QString FormatPointPrompt(const QString& prompt, const OdGePoint3d* defaultValue) const override;
  QString FormatPoint2dPrompt(const QString& prompt, const OdGePoint2d* defaultValue) const override;
  QString FormatStringPromptWithNote(const QString& prompt, const QString* defaultValue,
                                     const QString& note) const override;
  QString FormatIntegerPromptWithNote(const QString& prompt, const int* defaultValue,
                                      const QString& note) const override;
  QString FormatStringPrompt(const QString& prompt, const QString* defaultValue) const override;
  QString FormatDistancePrompt(const QString& prompt, const double* defaultValue) const override;
  QString FormatRealPrompt(const QString& prompt, const double* defaultValue) const override;
  QString FormatAnglePrompt(const QString& prompt, const double* defaultValue) const override;
  QString FormatIntegerPrompt(const QString& prompt, const int* defaultValue) const override;
  QString FormatKeywordPrompt(const QString* defaultValue, const QString* prompt) const override;
  QString FormatConfirmPrompt(const QString& message, const QString* defaultValue) const override;

  // ---- Checks.
  QString GetInvalidValueMessage(int kind) const;
  bool IsPointWithinLimits(const OdGePoint3d& p) const;

  // ---- Input-context notifications. Every prompt tells its listeners generically (the kind)
  // and by its kind with its value; these send the latter.
  void FireBeginPrompt(CFxInputContextReactor::PromptKind kind, const QString& prompt) override;
  void FirePromptAnswer(CFxInputContextReactor::PromptKind kind, const OdResBuf* answer) override;
  void FireEndPrompt(CFxInputContextReactor::PromptKind kind, int status) override;
  // The idle state begins anew: a user break asked for before is forgotten first.
  void FireBeginQuiescentState() override;
  void FireBeginGetPoint();
  void FireEndGetPoint(int status, const OdGePoint3d& point);
  void FireBeginGetAngle();
  void FireEndGetAngle(int status, double angle);
  void FireBeginGetDistance();
  void FireEndGetDistance(int status, double distance);
  void FireBeginGetOrientation();
  void FireEndGetOrientation(int status, double angle);
  void FireBeginGetCorner();
  void FireEndGetCorner(int status, const OdGePoint3d& point);
  void FireBeginGetScaleFactor();
  void FireEndGetScaleFactor(int status, double factor);
  void FireBeginGetString();
  void FireEndGetString(int status, const CFxString& text);
  void FireBeginGetKeyword();
  void FireEndGetKeyword(int status, const CFxString& keyword);
  void FireBeginGetInteger();
  void FireEndGetInteger(int status, int value);
  void FireBeginGetFileName();
  void FireEndGetFileName(int status, const CFxString& path);
  void FireBeginGetColor();
  void FireEndGetColor(int status, int color);
  void FireBeginGetReal();
  void FireEndGetReal(int status, double value);
  void FireBeginEntsel();
  void FireEndEntsel(int status, const std::vector<OdDbObjectId>& ids);
  void FireBeginNentsel();
  void FireEndNentsel(int status, const OdDbObjectId& id);
  void FireBeginSSGet();
  void FireEndSSGet(int status, const std::vector<OdDbObjectId>& ids);
  // A picking step of the selection prompt, and an answer of it that was no point.
  void FireSelectionStep(CFxSelectionSet* set, int mode, const std::vector<OdGePoint3d>& points);
  void FireSelectionAnswer(int status, const QString& typed);

  // ---- Waiting.
  // Typed text for this document: queued, and a waiting prompt of the document is woken.
  void PostInput(const QString& text);
  // The answer a queued token stands for (Esc: a cancel; other text: a text answer); taking it
  // notes whether the user typed it on the command line.
  CFxInputAnswer AnswerFromToken(const QString& token);
  void WriteText(const QString& html) const;
  // Shows the prompt again before a program's answer that follows a line the user typed at it,
  // so that the answer shows with its question.
  void RepeatPromptAfterTypedLine() const;

private:
  // How one answer is gathered: which clicks answer, whether blanks belong to the answer, the
  // trackers drawn meanwhile.
  struct Pass
  {
    bool acceptPress = false;
    bool acceptRelease = false;
    bool ignoreWhiteSpace = false;
    // A text prompt: while it waits, the parameter parser reads what arrives as text (blanks
    // as ignoreWhiteSpace says, a parenthesis opening no LISP expression).
    bool readsText = false;
    std::vector<CFxTracker*> trackers;
    // The caller's tracker first (may be null), then its extra trackers (may be null).
    void AddTrackers(CFxTracker* tracker, const std::vector<CFxTracker*>* extra)
    {
      if (tracker)
        trackers.push_back(tracker);
      if (extra)
        trackers.insert(trackers.end(), extra->begin(), extra->end());
    }
  };
  CFxInputAnswer GatherAnswer(const Pass& pass);
  // Adds an answer to the program's open command record.
  void RecordAnswer(const CFxInputAnswer& answer) const;
  // The next queued answer, if any (a script's question is shown with it).
  bool TakeQueuedAnswer(CFxInputAnswer& answer);
  // What the file prompts hand to the file dialogs.
  struct FileDialogRequest
  {
    int* result = nullptr;
    void* parent = nullptr;
    int type = 0;
    CFxString caption, defaultExtension, filter, initialFile;
    int* filterIndex = nullptr;
    CFxString* extra = nullptr;
    int flags = 0;
  };
  // A file prompt whose question is already formatted (shown), for one name or several. A
  // name typed on the command line goes to the caller's tracker while it is typed.
  int AskFileName(bool& useDialog, const QString& shown, const QString& defaultName, const FileDialogRequest& dialog,
                  CFxString& result, CFxEdInputTracker* tracker = nullptr);
  int AskFileNames(bool& useDialog, const QString& prompt, const QString& defaultName,
                   const FileDialogRequest& dialog, std::vector<CFxString>& results, OdCodePageId** codePage);
  // Dialog mode: the queued name (5100, the default for an empty one), -5005 an empty one
  // without default, -5002 a queued cancel or a script with none left, 0 when none is queued.
  int QueuedFileName(const QString& shown, const QString& defaultName, QString& name);
  void AskCodePage(OdCodePageId** codePage);
  // The file dialog for one name or for several (-5002 for a closing document).
  int RunFileDialog(const FileDialogRequest& dialog, CFxString* one, std::vector<CFxString>* many,
                    OdCodePageId** codePage);
  CFxInputAnswer WaitForInput(const Pass& pass);
  void PushPromptTrackers(const std::vector<CFxTracker*>& trackers);
  // The trackers of the wait hear one of the program's events (input begins, input ends).
  void TellTrackers(int eventType);
  void PopPromptTrackers();
  void EchoAnswer(const CFxInputAnswer& answer) const;
  friend class CFxGetPointModifier;
  // Typed text at a prompt. Where modifiers are allowed (prompts that take a point), an input
  // modifier first (CFxGetPointModifier: point filters, FROm, MTP, tracking, TT, object-snap
  // overrides), which asks its own questions with the prompt's tracker and extra trackers and
  // gives a point (5009) or 5000 (no point: the prompt keeps waiting) or a status; an outer
  // keyword typed at its question comes back as that keyword. Then the prompt's keywords: a
  // keyword (-5005, global name), the text (5005) or a status.
  CFxInputAnswer ProcessInputModifier(const QString& text, CFxTracker* tracker = nullptr,
                                      const std::vector<CFxTracker*>* trackers = nullptr, bool allowModifiers = false);
  CFxInputAnswer MatchKeywords(const QString& text);
  int ResolveKeyword(const std::vector<int>& candidates, QString& chosen);
  void Refuse(const QString& message) const;
  static QString Trimmed(const QString& text, bool keepBlanks = false);
  bool HasKeywords() const { return !m_resolver.IsEmpty(); }
  int AcquirePoint(bool acceptRelease, const QString& prompt, const OdGePoint3d* def, OdGePoint3d& out,
                   CFxTracker* tracker, const QString& invalidMessage, const OdGePoint3d* base,
                   const std::vector<CFxTracker*>* trackers = nullptr);
  // One answer of a distance or angle prompt, with a rubber band from the first point if any.
  CFxInputAnswer GatherFromPoint(const std::optional<OdGePoint3d>& from, bool allowModifiers,
                                 CFxEdInputTracker* tracker = nullptr,
                                 const std::vector<CFxTracker*>* extraTrackers = nullptr);
  // A pick of an entity at the prompt: take decides whether the point picked found one (false:
  // "Nothing selected." and the pick is asked again). The prompt's status.
  int PickEntityPoint(const QString& prompt, const std::function<bool(const OdGePoint3d&)>& take,
                      const std::vector<CFxTracker*>* trackers = nullptr);
  // The selection mode the keyword flags of an entity prompt start the pick with (0: a single
  // pick).
  static int PickModeOf(int keywordFlags);
  // The angle and orientation loops ask the same questions (a typed or delivered angle, or two
  // points); the angle comes back in the user's sense, the orientation as a world direction.
  // Two points are measured in the plane's axes when a plane is given (else in world XY).
  int RunAnglePrompt(const QString& prompt, const double* def, const OdGePoint3d* base, double& out,
                     const QString& invalidMessage, const OdGePlanarEnt* plane = nullptr,
                     CFxEdInputTracker* tracker = nullptr, const std::vector<CFxTracker*>* extraTrackers = nullptr);
  int RunOrientationPrompt(const QString& prompt, const double* def, const OdGePoint3d* base, double& out,
                           const QString& invalidMessage, const OdGePlanarEnt* plane = nullptr,
                           CFxEdInputTracker* tracker = nullptr,
                           const std::vector<CFxTracker*>* extraTrackers = nullptr);
  int RunAngleLoop(bool orientation, const QString& prompt, const double* def, const OdGePoint3d* base,
                   double& out, const QString& invalidMessage, const OdGePlanarEnt* plane,
                   CFxEdInputTracker* tracker, const std::vector<CFxTracker*>* extraTrackers);
  int GetAngleInPlane(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& angle,
                      const QString& invalidMessage, const OdGePlanarEnt* plane,
                      CFxEdInputTracker* tracker = nullptr, const std::vector<CFxTracker*>* extraTrackers = nullptr);
  // The selection loop's questions (CFxSelectionModes::Prompt) asked by this engine.
  class SelectionPrompt;
  friend class SelectionPrompt;
  // What a prompt that selects into a set sets up, and puts back as the caller had it.
  class SelectionScope;
  void ReportSelection(const CFxSelectionSet& set, int found) const;
  double PickAperture() const;
  void InvalidateOverlay() override;
  const CFxPickSource* OsnapSource() const override;
  double OsnapAperture() const override;
  int TrackingModes() const override;
  double PolarAngleDegrees() const override;

  CFxUserIOSite* m_site;
  OdDbDatabase* m_database = nullptr;
  CFxKeywordsResolver m_resolver;
  QString m_lastInput;
  bool m_valueText = false;   // the next string prompt reads a value (CFxUserIO::kInpValue)
  // The last answer gathered was queued input (a script's, a macro's), not waited for.
  bool m_lastAnswerQueued = false;
  // The user typed the last answer on the command line, whose line still holds it until a
  // prompt is shown.
  bool m_typedLineOpen = false;
  QString m_prompt;
  QString m_defaultKeyword;
  std::vector<OdDbObjectId> m_ids;
  std::vector<std::unique_ptr<CFxUserIOContext>> m_frames;
  // The frame of the prompt that ended last, emptied, for the next prompt (every answer of a
  // script opens and closes one).
  std::unique_ptr<CFxUserIOContext> m_spareFrame;
  std::vector<std::vector<CFxTracker*>> m_trackerStack;
  // The input modifiers in progress, the innermost last (one stack for this engine).
  std::vector<CFxGetPointModifier::ActiveModifier> m_activeModifiers;
  bool m_printResults = true;
  // An entity prompt waits: its corners are clicks whatever PICKDRAG says.
  bool m_pickDragOff = false;
  // Set while the plain selection of entities (not the one with mode flags and a filter) runs.
  bool m_plainSelection = false;
  // The accepted answer of the prompt that ends next (told just before its end).
  struct AnswerValue
  {
    OdGePoint3d point;
    double real = 0.0;
    int integer = 0;
    CFxString text;
    std::vector<OdDbObjectId> ids;
  };
  std::optional<AnswerValue> m_answer;
};
