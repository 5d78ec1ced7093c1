#pragma once
#include "CFxKeywordsResolver.h"
// CFxGetPointModifier: the input modifiers typed at a prompt that accepts a point: point filters
// (".X" ... ".XYZ"), FROm, the middle between two points (MTP, M2P), tracking (TRAcking, TK),
// the temporary tracking point (TT) and the object-snap overrides (ENDpoint ... NONe). Each asks
// its own nested questions through the point-acquisition loop and gives a status (5100 with the
// point; 5000 no point, the prompt keeps waiting; -5001, -5002, -5005 end the prompt's answer).
// While one runs, the enclosing prompt's keywords, init flags, OSMODE, snap and tracking
// switches and prompt text are saved and given back on every way out. The input engine keeps
// the stack of the modifiers in progress, so that one typed inside another can act on it.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>
#include "CFxOsnapFinder.h"
#include "OdGePoint3d.h"

class CFxTracker;
class CFxUserIOImpl;

class CFxGetPointModifier
{
public:
  enum ModifierKind { PointFilter = 1, From = 2, MidBetweenPoints = 3, Tracking = 4, TemporaryTrackingPoint = 5,
                      OsnapOverride = 6 };
  struct ActiveModifier
  {
    int kind = 0;
    int filterMask = 0;  // 0x100 X, 0x200 Y, 0x400 Z
    int snapMode = -1;
  };

  CFxGetPointModifier(CFxUserIOImpl& io, CFxTracker* tracker, const std::vector<CFxTracker*>* trackers);
  virtual ~CFxGetPointModifier();

  int GetFilteredPoint(int mask, OdGePoint3d& point);
  int GetFromPoint(OdGePoint3d& point);
  int GetMidPoint(OdGePoint3d& point);
  int Track(OdGePoint3d& point);
  int AddTemporaryTrackingPoint(OdGePoint3d& point);
  int GetOsnapOverridePoint(const QString& keyword, OdGePoint3d& point);
  int GetSnapPoint(int mode, OdGePoint3d& point);
  int GetIntersectionSnapPoint(int mode, OdGePoint3d& point);

  static bool IsOsnapKeyword(const QString& keyword, int& mode);
  // 5100 with the mode of the keyword (a prefix of one global snap keyword, any case), or -5001.
  static int OsnapModeFromKeyword(const QString& keyword, int& mode);
  static QString GetOsnapModeName(int mode);

  // The modifier rows of a prompt's answer of the given length (underscores not counted), as
  // global and local keyword lists.
  static void ModifierKeywords(int length, QStringList& globals, QStringList& locals);
  // The same rows in a resolver, made once for each set of rows and made again when the
  // program's language changes (every point typed is matched against them).
  static const CFxKeywordsResolver& ModifierResolver(int length);
  // Whether an answer could name a modifier at all: a keyword matches only text that begins
  // with its own first letter (or its alias's), so an answer that begins otherwise (a typed
  // point, a number) needs no matching against the rows.
  static bool MayBeModifier(const QString& answer);
  // The point-filter mask of a modifier's global keyword ("_.X" 0x100 ... "_.XYZ" 0x700); 0 for
  // other keywords.
  static int FilterMaskOf(const QString& global);

  ActiveModifier* GetActiveModifier() const;
  int* GetActiveFilterMask() const;

private:
  void PushState(int kind, int mask, int snapMode);
  void PopState();
  int Ask(const QString& prompt, OdGePoint3d& point, CFxTracker* tracker);
  void Report(int mode) const;

  CFxUserIOImpl& m_io;
  CFxTracker* m_tracker;
  std::vector<CFxTracker*> m_trackers;
  int m_initFlags = 0;
  QStringList m_locals;
  QStringList m_globals;
  bool m_otrack = false;
  bool m_osnap = false;
  int m_osmode = 0;
  QString m_prompt;
  bool m_pushed = false;
};
