#pragma once
// CFxUserIO: the program's prompt interface of a document's input engine, beside the drawing
// engine's OdDbUserIO prompts. Every prompt returns a status: 5100 an accepted value, -5005 a
// keyword or accepted other text (GetLastInputText holds it; empty for an accepted empty
// answer), -5002 cancelled, -5001 error. Prompt texts are HTML fragments (see the Format*
// builders); keywords and init flags are set before each prompt with SetKeywords or
// SetInitFlags.
//
// Init flags: 0x01 an empty answer is refused, 0x02 zero is refused, 0x04 a negative value is
// refused, 0x08 no limits check for points, 0x40 distances measured in the XY plane, 0x80
// other text is accepted as an answer of its own.
#include <QString>
#include <QStringList>
#include <vector>
#include "CFxKeywordArray.h"
#include "CFxString.h"
#include "OdCodePage.h"
#include "OdGeMatrix3d.h"
#include "OdResBuf.h"
#include "CFxUnitsFormatter.h"
#include "CFxZoomScale.h"
#include "OdDbEntity.h"
#include "OdDbUserIO.h"

class CFxEdInputTracker;
class CFxKeywordsResolver;
class CFxSelectionSet;
class CFxTracker;
class OdGePlanarEnt;

class CFxUserIO : public OdDbUserIO
{
public:
  // An option of the engine's getString beside its own: blanks belong to the answer, which
  // the line ends (a file name with blanks, a script's whole line).
  static constexpr int kInpAllowSpaces = 0x10000;
  // Another: the text read is a value the command works out itself (a scale factor, a
  // variable's new value), so a LISP expression typed is evaluated, across its blanks, and its
  // value answers, as at the number prompts; a plain text prompt takes "(north wall)" as it is.
  static constexpr int kInpValue = 0x20000;

  // Keywords and init flags of the next prompt (the prompt text is emptied; SetInitFlags keeps it).
  virtual void SetKeywords(int initFlags, const CFxKeywordArray& keywords) = 0;
  virtual void SetKeywordLists(int initFlags, const QStringList& globals, const QStringList& locals) = 0;
  virtual void SetInitFlags(int initFlags) = 0;
  virtual const QString& GetLastInputText() const = 0;
  // Makes text the last input, as if the last prompt had been answered with it (the name of a
  // block an add-on has just defined, which it then reads as its input).
  virtual void SetLastInputText(const QString& text) = 0;
  virtual int GetInput(QString& text) const = 0;
  virtual const QString& SetDefaultKeyword(const QString& keyword) = 0;
  virtual CFxUnitsFormatter GetUnitsFormatter() const = 0;
  virtual bool IsPending() const = 0;
  // Whether the next entity selection tells how many entities it found (it is on again once
  // that selection ends).
  virtual void SetPrintResults(bool print) { (void)print; }
  // A zoom factor typed as a number with an optional "X" (relative to the view) or "XP"
  // (relative to paper space units; sets the viewport's view height) for the view described:
  // 5100 with the factor in out, or -5001 (nothing changed).
  virtual int ParseZoomScale(double* out, const QString& text, const CFxZoomScaleView& view) const
  {
    return CFxZoomScale::Parse(out, text, view);
  }
  // The prompt waiting now (HTML, empty when none), its keywords, whether it selects entities
  // and its init flags: what the context menu and the options tool bar offer.
  virtual QString GetPromptText() const { return QString(); }
  virtual const CFxKeywordsResolver* GetPromptKeywords() const { return nullptr; }
  virtual bool IsSelectionPrompt() const { return false; }
  // The waiting selection prompt was asked with mode flags and a filter; it asks for the points
  // of a fence or polygon now.
  virtual bool IsOptionSelectionPrompt() const { return false; }
  virtual bool IsPolygonSelectionPrompt() const { return false; }
  virtual int GetPromptInitFlags() const { return 0; }

  // The typed-value prompts. The caller's tracker (may be null) follows the cursor while the
  // prompt waits, and the extra trackers (may be null) draw meanwhile; a click answers none of
  // them.
  virtual int GetString(bool allowSpaces, const QString& prompt, const QString& defaultValue, QString& result,
                        CFxEdInputTracker* tracker = nullptr,
                        const std::vector<CFxTracker*>* extraTrackers = nullptr) = 0;
  virtual int GetKeyword(const QString& prompt, const QString& defaultKeyword, QString& result,
                         CFxEdInputTracker* tracker = nullptr,
                         const std::vector<CFxTracker*>* extraTrackers = nullptr) = 0;
  virtual int GetReal(const QString& prompt, const double* defaultValue, double& value,
                      const double* range = nullptr, const QString& invalidMessage = QString(),
                      CFxEdInputTracker* tracker = nullptr,
                      const std::vector<CFxTracker*>* extraTrackers = nullptr) = 0;
  virtual int GetInteger(const QString& prompt, const int* defaultValue, int& value, const int* range = nullptr,
                         const QString& invalidMessage = QString(), CFxEdInputTracker* tracker = nullptr,
                         const std::vector<CFxTracker*>* extraTrackers = nullptr) = 0;
  // A point; with a base point a rubber line runs from it and LASTPOINT is the base meanwhile.
  virtual int GetPoint(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d* base,
                       OdGePoint3d& point, const QString& invalidMessage = QString()) = 0;
  // The opposite corner of a rectangle from the base point, drawn as a frame.
  virtual int GetCorner(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d& base,
                        OdGePoint3d& point, const QString& invalidMessage = QString()) = 0;
  virtual int GetDistance(const QString& prompt, const double* defaultValue, const OdGePoint3d* base,
                          double& distance, const QString& invalidMessage = QString()) = 0;
  // Radians in the drawing's convention (from ANGBASE, in the ANGDIR sense).
  virtual int GetAngle(const QString& prompt, const double* defaultValue, const OdGePoint3d* base,
                       double& angle, const QString& invalidMessage = QString()) = 0;
  // Radians counter-clockwise from the X axis, whatever ANGBASE and ANGDIR.
  virtual int GetOrientation(const QString& prompt, const double* defaultValue, const OdGePoint3d* base,
                             double& angle, const QString& invalidMessage = QString()) = 0;
  // An angle measured in a plane (null: the current coordinate system's XY plane), from the
  // plane's X axis about its normal; the default and the answer are angles in the world XY
  // plane. -5001 for a plane whose axes are parallel, and where the input cannot ask.
  virtual int GetPlanarAngle(const QString& prompt, const double* defaultValue, const OdGePoint3d* base,
                             double& angle, const OdGePlanarEnt* plane = nullptr,
                             const QString& invalidMessage = QString())
  {
    (void)prompt, (void)defaultValue, (void)base, (void)angle, (void)plane, (void)invalidMessage;
    return -5001;
  }

  // ---- File names and raw input.
  // One file name, on the command line or through the file dialog (useDialog, which "~" typed on
  // the command line turns on). The dialog request (result code, parent, kind, caption, default
  // extension, filter, initial file, filter index, extra text, flags) goes to the dialog as it
  // is. 5100 a name in result; -5005 an empty answer without default, or a keyword
  // (GetLastInputText); -5002 cancelled; -5001 without result, or where the input cannot ask;
  // otherwise the dialog's status.
  virtual int GetFileName(bool& useDialog, const QString& prompt, const QString& defaultName, int* dialogResult,
                          CFxString* result, void* parent, int type, const CFxString& caption,
                          const CFxString& defaultExtension, const CFxString& filter,
                          const CFxString& initialFile, int* filterIndex, CFxString* extra, int flags,
                          void* unused = nullptr)
  {
    (void)useDialog, (void)prompt, (void)defaultName, (void)dialogResult, (void)result, (void)parent, (void)type,
        (void)caption, (void)defaultExtension, (void)filter, (void)initialFile, (void)filterIndex, (void)extra,
        (void)flags, (void)unused;
    return -5001;
  }
  // One or more names appended to results (a name already in it is not added twice); on the
  // command line the CODEPAGE option chooses the code page the files are read with (*codePage
  // then points to it). Statuses as GetFileName.
  virtual int GetFileNames(bool& useDialog, const QString& prompt, const QString& defaultName, int* dialogResult,
                           std::vector<CFxString>* results, void* parent, int type, const CFxString& caption,
                           const CFxString& defaultExtension, const CFxString& filter,
                           const CFxString& initialFile, int* filterIndex, CFxString* extra, int flags,
                           OdCodePageId** codePage)
  {
    (void)useDialog, (void)prompt, (void)defaultName, (void)dialogResult, (void)results, (void)parent,
        (void)type, (void)caption, (void)defaultExtension, (void)filter, (void)initialFile, (void)filterIndex,
        (void)extra, (void)flags, (void)codePage;
    return -5001;
  }
  // One answer of any kind, handed back untouched: a queued token or what the user types or
  // clicks, without prompt text, echo, keywords, input modifiers or checks. acceptPress: a press
  // of the mouse button answers; allowSpaces: a blank belongs to a typed answer. The answer is
  // a text (5005), a point (5009), a number, or a status (-5002 cancelled, -5001 failed, also
  // where the input cannot ask).
  virtual void GetRawInput(bool acceptPress, bool allowSpaces, CFxTracker* tracker, OdResBufPtr& answer,
                           const std::vector<CFxTracker*>* trackers = nullptr)
  {
    (void)acceptPress, (void)allowSpaces, (void)tracker, (void)trackers;
    answer = OdResBuf::newRb(-5001);
  }

  // The engine's getPoint with kInpThrowEmpty, but an empty answer (Enter), which ends the
  // questions of many commands, returns false instead of raising OdEdEmptyInput. Keywords,
  // cancel and other input raise their exceptions as getPoint does.
  virtual bool GetPointOrEnter(const OdString& prompt, int options, const OdString& keywords, OdGePoint3d& point,
                               OdEdPointTracker* tracker = nullptr);
  // The same of any of the engine's user inputs: the program's input engine through the entry
  // above, any other through getPoint.
  static bool PointOrEnter(OdDbUserIO* io, const OdString& prompt, int options, const OdString& keywords,
                           OdGePoint3d& point, OdEdPointTracker* tracker = nullptr);

  // The input control bits and keywords of the next prompt of this input engine, whichever
  // caller asks it (the automation's InitializeUserInput): SetKeywords under the name callers
  // from outside know.
  void InitGet(int initFlags, const CFxKeywordArray& keywords) { SetKeywords(initFlags, keywords); }
  // The keyword or other text the last prompt was answered with; always 5100.
  int GetLastInput(QString& text) const
  {
    text = GetLastInputText();
    return 5100;
  }
  // Writes a line of text on the command line as output.
  void Write(const QString& text) { putString(OdString(text)); }
  // A message box's question: as the system services' dialog, or without dialog on the command
  // line, the buttons of the type's low four bits being the prompt's keywords (0 OK; 1 OK,
  // Cancel; 2 Abort, Retry, Ignore; 3 Cancel, Yes, No; 4 Yes, No; 5 Cancel, Retry; 9 Save,
  // Discard, Cancel; any other OK alone, in both forms). -5005 with the button as the last input ("_OK", "_Yes",
  // "_Save", ... spelled alike in both forms; empty for an empty answer on the command line),
  // -5002 for Cancel, -5001 for a dialog answer that is no button and where the input cannot
  // ask.
  virtual int GetMessageBoxAnswer(bool dialog, const QString& message, const QString& title, int type)
  {
    (void)dialog, (void)message, (void)title, (void)type;
    return -5001;
  }
  // The interactive selection into the set: the mode word, the selection options, the adding
  // and removing prompts (empty: the engine's own), a filter chain of DXF pairs (null: none),
  // the points of an area selection, whether one pick ends it, the flags of what is dropped
  // from the set and the keywords offered. The selection's status; -5001 where the input
  // cannot select.
  virtual int SSGet(int mode, CFxSelectionSet& set, int options, const QString& prompt, const QString& removePrompt,
                    const OdResBuf* filter, std::vector<OdGePoint3d>* points, bool single, int removeFlags,
                    const CFxKeywordArray* keywords)
  {
    (void)mode, (void)set, (void)options, (void)prompt, (void)removePrompt, (void)filter, (void)points,
        (void)single, (void)removeFlags, (void)keywords;
    return -5001;
  }
  // The entities of the previous selection (what "Previous" selects); none where the input
  // keeps none.
  virtual std::vector<OdDbObjectId> GetPreviousSelection() const { return {}; }
  // One entity picked in the drawing, as GetEntity picks it.
  int Entsel(const QString& prompt, OdDbObjectId& id, OdGePoint3d& pickPoint) { return GetEntity(prompt, id, pickPoint); }
  // One entity into the set, as the entity prompt with keyword flags picks it (below): the
  // option is the filter's place (none), the mode the keyword flags; the keywords, when given,
  // are the prompt's own besides the selection's.
  int Entsel(const QString& prompt, CFxSelectionSet& set, int option, OdGePoint3d& point, bool& picked, int mode,
             int removeFlags, const CFxKeywordArray* keywords)
  {
    (void)option;
    if (keywords && !keywords->empty())
      SetKeywords(0, *keywords);
    return GetEntity(prompt, set, nullptr, point, picked, mode, removeFlags, nullptr);
  }

  // One entity picked in the drawing: 5100 with its id and the point picked, or the prompt's
  // status. Without a view to pick in, -5001.
  virtual int GetEntity(const QString& prompt, OdDbObjectId& id, OdGePoint3d& pickPoint)
  {
    (void)prompt;
    (void)id;
    (void)pickPoint;
    return -5001;
  }

  // One entity into the set. The keyword flags are those of the selection prompt (0x1 Window,
  // 0x2 Last, 0x4 Crossing, 0x8 ALL, 0x10 BOX, 0x20 Fence, 0x40 WPolygon, 0x80 CPolygon, ...):
  // the selection keywords offered, and the way the pick starts: 0x10 (or 0x1 with 0x4) as the
  // automatic selection, else 0x1 a window, 0x4 a crossing window, 0x20 a fence, 0x40 a window
  // polygon, 0x80 a crossing polygon, none a single pick. 5100 with the entities in the set
  // and the first point picked (pointGiven set); -5005 a keyword of the prompt (the last
  // input), or Enter with nothing taken (-5001 instead when init flag 0x01 refuses an empty
  // answer); 5000 a window or fence that found nothing; -5002 cancelled; -5001 an empty set
  // (a pick that met nothing). The set's remove flags are the given ones while the prompt waits.
  virtual int GetEntity(const QString& prompt, CFxSelectionSet& set, const OdResBuf* filter, OdGePoint3d& point,
                        bool& pointGiven, int keywordFlags, int removeFlags, std::vector<CFxTracker*>* trackers)
  {
    (void)prompt, (void)set, (void)filter, (void)point, (void)keywordFlags, (void)removeFlags, (void)trackers;
    pointGiven = false;
    return -5001;
  }

  // One entity inside block references (the nested pick): with pickFlags not 0 the entity at
  // the point given (world coordinates), else one the user picks. 5100 with the innermost entity
  // as the set's only member, the point picked (world), the transform from that entity's block
  // to the world and the block references it lies in, the outermost first; -5001 nothing at the
  // point given, -5002 cancelled, -5005 a keyword. An input that cannot pick refuses with -5001.
  int SelectNestedEntity(const QString& prompt, CFxSelectionSet& set, OdGePoint3d& point, int pickFlags,
                         OdGeMatrix3d& matrix, std::vector<OdDbObjectId>& containers)
  {
    return GetNestedEntity(prompt, set, nullptr, point, pickFlags != 0, matrix, containers, 0, 0, nullptr);
  }
  // The nested pick in its full form: only entities the filter (a chain of DXF pairs, may be
  // null) lets through; the keyword flags start the pick as GetEntity's do (none: a single
  // pick, at the point given when pointGiven); the set's remove flags are the given ones while
  // the prompt waits; the trackers (may be null) draw meanwhile. Statuses as above.
  virtual int GetNestedEntity(const QString& prompt, CFxSelectionSet& set, const OdResBuf* filter,
                              OdGePoint3d& point, bool pointGiven, OdGeMatrix3d& matrix,
                              std::vector<OdDbObjectId>& containers, int keywordFlags, int removeFlags,
                              std::vector<CFxTracker*>* trackers)
  {
    (void)prompt, (void)set, (void)filter, (void)point, (void)pointGiven, (void)matrix, (void)containers,
        (void)keywordFlags, (void)removeFlags, (void)trackers;
    return -5001;
  }

  // Edits a note (a text entity of the document's drawing) in place until the user ends the
  // editing: 5100 when the new text was written into the note, 5000 when a click in the
  // drawing ended it with the note unchanged, -5002 when cancelled, -5001 on error (also
  // without a drawing, or for an entity that is no note). The mode, option and flag are handed
  // to the note editor; the extra trackers draw meanwhile. An input that cannot edit notes
  // refuses with -5001.
  virtual int EditNote(OdDbEntityPtr& entity, int mode, int option, std::vector<CFxTracker*>* extraTrackers,
                       bool flag)
  {
    (void)entity;
    (void)mode;
    (void)option;
    (void)extraTrackers;
    (void)flag;
    return -5001;
  }
  // The same, by the name the commands-base gate calls.
  int EditNoteInPlace(OdDbEntityPtr& entity, int mode, int option, std::vector<CFxTracker*>* extraTrackers, bool flag)
  {
    return EditNote(entity, mode, option, extraTrackers, flag);
  }

  // ---- The add-on interface's raw input (kvt.h's kvt_GetInputW and kvt_TrackInputW).
  // What KVTGetInput took: 5100 a point (world) or a typed number, -5005 a keyword of the
  // keywords set before (its global name) or other text, -5002 cancelled, -5001 failed.
  struct AddOnInput
  {
    int status = -5001;
    OdGePoint3d point;
    bool isNumber = false; // a typed number rather than a point
    double number = 0.0;
    QString typed;         // the text typed, trailing blanks and line feeds removed
    QString keyword;       // the keyword's global name; empty for other text
  };
  // One answer of any of those kinds, the prompt shown first; typed points outside the limits
  // are refused and asked again. The flags are the add-on's (kept for its tracker).
  virtual int KVTGetInput(const QString& prompt, int flags, AddOnInput& answer)
  {
    (void)prompt;
    (void)flags;
    answer = AddOnInput();
    return answer.status;
  }
  // What KVTGrRead read: kind 3 a picked point, 5 a point the cursor moved to (only when
  // moves are tracked), 2 a key (keyRead, its text) or a typed text.
  struct AddOnEvent
  {
    int kind = 0;
    OdGePoint3d point; // world
    bool keyRead = false;
    QString text;
  };
  // One event without a prompt: 5100 read, -5002 cancelled (Escape), -5001 failed.
  virtual int KVTGrRead(int flags, bool trackMoves, AddOnEvent& event)
  {
    (void)flags;
    (void)trackMoves;
    event = AddOnEvent();
    return -5001;
  }

  // Prompt-text builders: HTML fragments; every text put in is escaped.
  virtual QString FormatPrompt(const QString& prompt) const = 0;
  virtual QString FormatPromptWithNote(const QString& prompt, const QString& note) const = 0;
  virtual QString FormatPointPrompt(const QString& prompt, const OdGePoint3d* defaultValue) const = 0;
  virtual QString FormatPoint2dPrompt(const QString& prompt, const OdGePoint2d* defaultValue) const
  {
    (void)defaultValue;
    return FormatPrompt(prompt);
  }
  // The note follows the prompt in brackets when there is a default; without one it is dropped.
  virtual QString FormatStringPromptWithNote(const QString& prompt, const QString* defaultValue,
                                             const QString& note) const
  {
    (void)defaultValue, (void)note;
    return FormatPrompt(prompt);
  }
  virtual QString FormatStringPrompt(const QString& prompt, const QString* defaultValue) const = 0;
  virtual QString FormatDistancePrompt(const QString& prompt, const double* defaultValue) const = 0;
  virtual QString FormatRealPrompt(const QString& prompt, const double* defaultValue) const = 0;
  virtual QString FormatAnglePrompt(const QString& prompt, const double* defaultValue) const = 0;
  virtual QString FormatIntegerPromptWithNote(const QString& prompt, const int* defaultValue, const QString& note) const
  {
    (void)defaultValue, (void)note;
    return FormatPrompt(prompt);
  }
  virtual QString FormatIntegerPrompt(const QString& prompt, const int* defaultValue) const = 0;
  virtual QString FormatKeywordPrompt(const QString* defaultValue, const QString* prompt) const = 0;
  virtual QString FormatConfirmPrompt(const QString& message, const QString* defaultValue) const = 0;
};
