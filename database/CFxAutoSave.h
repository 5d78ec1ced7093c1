#pragma once
// CFxAutoSave: the automatic save. Once a minute it looks at the open drawings; a drawing whose
// objects changed SAVETIME minutes ago or more, and that still has unsaved changes (DBMOD), is
// written as a copy into the automatic-save folder (SAVEFILEPATH) under
// "<name>_autosave_<process>_<n>.dxf", through a temporary file so that a failing write never
// spoils the previous copy. The drawing keeps its name, its changed state and its undo. No copy
// is written while a command runs: it waits for the next minute. SAVETIME 0 writes none.
// A drawing that closes takes its copy with it (it was saved or its changes were given up); a
// program that is killed or hangs leaves the copies for the drafter to open. When a drawing is
// opened whose copies such a run left, newer than its file, the drafter is told where they are.
#include <QHash>
#include <QStringList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CFxDatabase;
class OdDbDatabase;

class CFxAutoSave : public QObject
{
  Q_OBJECT
public:
  // Where the drawings, the interval, the folder and the command state come from; the defaults
  // ask the program (its document manager and its variables).
  struct Sources
  {
    std::function<std::vector<CFxDatabase*>()> drawings;
    std::function<int()> minutes;          // SAVETIME
    std::function<QString()> folder;       // SAVEFILEPATH
    std::function<bool(CFxDatabase*)> busy;  // a command is active
    std::function<bool(CFxDatabase*)> unsaved;  // DBMOD is not 0
  };
  static Sources ProgramSources();

  // msPerMinute: the length of one of SAVETIME's minutes (tests shorten it).
  explicit CFxAutoSave(Sources sources = ProgramSources(), int msPerMinute = 60000, QObject* parent = nullptr);
  ~CFxAutoSave() override;

  // One minute has passed: writes the copies that are due.
  void Check();
  // The copy written for a drawing, empty before the first.
  QString CopyOf(const CFxDatabase* db) const;
  // The copies of the drawing file in the folder ("<name>_autosave_<process>_<n>.dxf") that a
  // run of the program left behind, newest first: written by a process other than this one that
  // runs no longer (running(pid)), and later than the drawing's file was.
  static QStringList LeftCopies(const QString& folder, const QString& drawing,
                                const std::function<bool(qint64)>& running);

private:
  class Reactor;
  class DocumentsReactor;
  // Tells on the document's command line of the copies of its drawing left by a run that
  // ended without closing it.
  void TellLeftCopies(class CFxDocument* document);
  struct Drawing
  {
    CFxDatabase* db = nullptr;
    bool changed = false;
    qint64 changedAt = 0;  // the minute of the first change since the last copy
    int serial = 0;
    QString copy;
    bool failureTold = false;
  };
  Drawing& Watch(CFxDatabase* db);
  void Changed(const OdDbDatabase* db);
  void Gone(const OdDbDatabase* db);
  bool Write(Drawing& d, const QString& folder);

  Sources m_sources;
  QTimer m_timer;
  qint64 m_minute = 0;
  int m_serial = 0;
  QHash<const OdDbDatabase*, Drawing> m_drawings;
  std::unique_ptr<Reactor> m_reactor;
  std::unique_ptr<DocumentsReactor> m_documentsReactor;
};
