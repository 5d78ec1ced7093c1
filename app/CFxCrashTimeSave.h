#pragma once
// CFxCrashTimeSave: after a crash, offers drawing by drawing to save every open drawing under a
// recovery name (CFxRecoveryFileName) through the drawing's own save, leaving the drawing's
// file untouched. Once every save asked for has succeeded the user reads "Saving Completed";
// when one failed, which drawings could not be saved. In a run with no one to answer (a batch
// run on a platform that shows no window) nothing is asked: every drawing is saved and the
// outcome goes to the error stream, so the crash never waits.
#include <QString>
#include <QStringList>

class CFxSystemServices;

class CFxCrashTimeSave
{
public:
  struct Outcome
  {
    QStringList saved;    // recovery files written
    QStringList failed;   // recovery files that could not be written
  };

  explicit CFxCrashTimeSave(CFxSystemServices& services, bool unattended = false)
      : m_services(services), m_unattended(unattended)
  {
  }
  // Whether no one can answer a message box: a start-up script runs (batch) and the platform
  // shows no window ("offscreen", "minimal").
  static bool NoOneToAnswer(bool batch);
  // The first call of the process saves; later calls do nothing and answer an empty outcome.
  Outcome RunOnce();
  // Asks and saves, whatever ran before.
  Outcome Run();
  // The program ends without asking anyone (the desktop's logout): each drawing with unsaved
  // changes is saved under its recovery name, and a line of the error stream tells, after why,
  // what was saved where, or could not be.
  Outcome SaveChanged(const QString& why);

private:
  CFxSystemServices& m_services;
  bool m_unattended;
};
