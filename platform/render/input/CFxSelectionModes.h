#pragma once
// CFxSelectionModes: the selection prompt's loop and its modes, one implementation for every
// prompt that selects entities: the input engine's (answers typed, clicked or queued, with the
// view drawing frames and outlines) and the token reader's (a drawing run without interactive
// input: a script, an add-on, the command modules' tests; answers from the queued input alone).
// Each prompt reads its answers its own way through Prompt; the loop decides what they mean.
//
//   a point                      picks the entity there; a point that finds none is the first
//                                corner of an implied window (to the right) or crossing (left)
//   Window, Crossing, BOX        two corners (BOX: a window to the right, a crossing to the left)
//   Fence (CRossline), WPolygon,
//   CPolygon                     an outline of points up to an Enter ("Undo" takes one back)
//   Last, ALL, Previous          at once (they end a single selection)
//   EGroup                       a group by its name ("?" lists the groups, "*" takes all)
//   Add, Remove                  the set's remove mode
//   Multiple                     no redraw until the selection ends
//   Undo                         the set as it was before the last selection
//   AUto, SIngle                 back to picks and implied windows; one selection only
//   an entity name               that entity (answers that carry one: LISP, add-ons)
// Enter ends the selection; a keyword of the caller ends it with that keyword.
#include <QString>
#include <QStringList>
#include <vector>
#include "CFxKeywordArray.h"
#include "CFxSelectionSet.h"
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

class OdDbDatabase;

class CFxSelectionModes
{
public:
  // The modes (the low 8 bits of a selection mode word) that ask for points.
  enum Mode
  {
    kAuto = 1, kCrossing = 3, kCrossingPolygon = 5, kFence = 6, kWindow = 9, kWindowPolygon = 10, kBox = 12,
    kSingle = 14
  };
  // The selection keywords offered by flag (0x1 Window, 0x2 Last, 0x4 Crossing, 0x8 ALL, 0x10
  // BOX, 0x20 Fence and CRossline, 0x40 WPolygon, 0x80 CPolygon, 0x100 EGroup, 0x1000 Add,
  // 0x2000 Remove, 0x4000 Multiple, 0x8000 Previous, 0x10000 Undo, 0x20000 AUto, 0x40000 SIngle,
  // 0x80000 SUbobject, 0x100000 Object); kAllKeywords: all but the last two.
  static constexpr int kAllKeywords = 0x7F1FF;
  // The keywords of the flags (global names, translated local names) in the order offered.
  static CFxKeywordArray Keywords(int flags);

  // How one prompt reads its answers and shows what happens.
  class Prompt
  {
  public:
    // What the view draws while a point is asked: the cursor of a pick, the cross of a corner,
    // or the area that the points given so far and the point under the cursor make.
    enum Feedback
    {
      kPickbox, kCross, kRubberBand, kWindowFrame, kCrossingFrame, kFenceLine, kWindowOutline, kCrossingOutline
    };
    // One answer: the status is 5100 with a point, kEntity with an entity, -5005 with the
    // answer's text (a keyword's global name; empty for Enter), -5002 cancelled, any other
    // status asks again.
    static constexpr int kEntity = 5006;
    struct Answer
    {
      OdGePoint3d point;
      OdDbObjectId entity;
      QString input;
    };
    virtual ~Prompt() = default;
    // The question of the loop, with the selection's keywords and the caller's; invalid is the
    // message for an answer that is neither a point nor one of them.
    virtual int Ask(const QString& prompt, const QString& invalid, Feedback feedback, const QStringList& globals,
                    const QStringList& locals, Answer& answer) = 0;
    // A further point of an area: from holds the points given so far (the frame's first corner,
    // the outline's points; empty for an outline's first point). With undo the prompt offers
    // "Undo" and Enter ends the outline.
    virtual int AskPoint(const QString& prompt, const QString& invalid, Feedback feedback,
                         const std::vector<OdGePoint3d>& from, bool undo, Answer& answer) = 0;
    // A text answer (a group's name): 5100 with the text, or the status that ended the prompt.
    virtual int AskText(const QString& prompt, QString& text) = 0;
    // The prompt's own form of a question ("Specify first corner" with its colon).
    virtual QString Format(const QString& question) const = 0;
    // "N found, M total" after a selection, or the prompt's own form of it.
    virtual void Report(const CFxSelectionSet& set, int found) = 0;
    // A message that changes nothing ("\nNo previous selection set."), leading newline included.
    virtual void Tell(const QString& message) = 0;
    // The pick aperture about a point, in drawing units.
    virtual double Aperture() const = 0;
    // Whether a pick or implied window adds to the set rather than replacing it, and whether a
    // picked entity leaves the set (Shift held).
    virtual bool MergesPicks(const CFxSelectionSet& set) const = 0;
    virtual bool RemovesPicks() const = 0;
    // Whether the prompt ends at the first pick that finds something (an entity prompt).
    virtual bool SinglePick() const { return false; }
    // Told before each question whether it is an outline's (the view shows it differently).
    virtual void AreaMode(bool outline) { (void)outline; }
    // Told around the further points of one area (the prompt's keywords are its own there).
    virtual void AreaBegins() {}
    virtual void AreaEnds() {}
    // Forgets the last answer's text (a keyword of the caller that ended the selection).
    virtual void ForgetInput() {}
    // The drawing whose groups EGroup names.
    virtual OdDbDatabase* Database() const = 0;
    // Told of each picking step as it is taken: its step (0 a pick, 1 a box or implied window,
    // 2 a window, 3 a crossing, 4 a window polygon, 5 a crossing polygon, 6 a fence, 7 all,
    // 8 last, 9 group, 10 previous) and its points; and of each answer that was no point: -5005
    // with a keyword's global name or the caller's text (empty for the Enter that ends the
    // selection), -5002 or -5001 when the loop ends so.
    // A pick's point is the one on the entity it took (PickedPoint).
    virtual void Stepped(CFxSelectionSet& set, int step, const std::vector<OdGePoint3d>& points)
    {
      (void)set, (void)step, (void)points;
    }
    virtual void Answered(int status, const QString& text) { (void)status, (void)text; }
    // Whether the point just answered is a pick an action macro plays: one that finds nothing
    // cancels the prompt with a message, as the macro gives no corner of an area after it.
    virtual bool PlayedPick() const { return false; }
    // Drops what the macro queued after such a pick (the rest of the cancelled command's
    // answers, which would otherwise reach the command prompt).
    virtual void DropPlayedInput() {}
  };

  // What one selection prompt is asked.
  struct Request
  {
    QString prompt;          // shown while picking
    QString removePrompt;    // shown while picking in Remove mode
    int mode = kAuto;        // the mode of the first question (and of each after an area)
    int keywordFlags = kAllKeywords;
    bool single = false;     // one selection only
    QStringList callerGlobals, callerLocals;  // the caller's keywords, offered after the selection's
    std::vector<OdDbObjectId> previous;        // what Previous selects
    const OdGePoint3d* firstPoint = nullptr;   // answers the first question: one area from it
  };

  // Runs the selection loop on the set; the points given for areas are appended to points.
  // -5005 with the answer's text: Enter (empty), a keyword of the caller, or a single selection
  // that found entities (empty); 5100 a single pick, or Last, ALL or Previous in single mode;
  // 5000 a single selection that found nothing; -5002 cancelled (the set is emptied); -5001 a
  // keyword offered but not handled (SUbobject, Object).
  static int Run(Prompt& prompt, const Request& request, CFxSelectionSet& set, std::vector<OdGePoint3d>& points);

  // One area from its first point by the mode: a pick or an implied window (kAuto), the
  // opposite corner of a window, crossing or box, the points of an outline. found tells how many
  // entities it found. Not given corners or outlines select nothing.
  static int FromFirstPoint(Prompt& prompt, const OdGePoint3d& first, CFxSelectionSet& set, int mode,
                            std::vector<OdGePoint3d>& points, int& found);

  // The EGroup keyword's question: a group by its name ("?" lists them, "*" takes all).
  static void SelectGroupByName(Prompt& prompt, CFxSelectionSet& set,
                                std::vector<std::vector<OdDbObjectId>>& snapshots);

  // The point a pick at p is told as: the point of the entity it takes that is nearest to p (p
  // itself when it takes none). A pick there takes the same entity at any view scale, which sets
  // the size of the pick box in the drawing: a macro replays its picks after a zoom.
  static OdGePoint3d PickedPoint(const CFxSelectionSet& set, const OdGePoint3d& p, double aperture);

  static bool IsOutlineMode(int mode) { return mode == kCrossingPolygon || mode == kFence || mode == kWindowPolygon; }
};
