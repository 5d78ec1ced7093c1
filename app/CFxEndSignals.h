#pragma once
// CFxEndSignals: the program's end asked by a signal: SIGTERM (the desktop's logout), SIGHUP
// (its terminal closed) and SIGINT (Ctrl+C in it). The handler only writes the signal's number
// into a pipe of the process's own; the pipe's read end wakes the event loop, which calls the
// program's handler on the main thread, where anything may be done. The first signal is handed
// on; those that follow while the program ends are dropped.
//
// The recovery files written at such an end are listed in a file of the user's own, which the
// next start reads once (bounded) and removes, so that it can tell the user where they are.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QSocketNotifier;

class CFxEndSignals : public QObject
{
public:
  using Handler = std::function<void(int signal)>;

  // Catches the three signals for the rest of the process; handler runs on this thread's event
  // loop. False (nothing caught) when the pipe cannot be made.
  bool Install(Handler handler);
  ~CFxEndSignals() override;

  // "SIGTERM", "SIGHUP", "SIGINT", else the number.
  static QString SignalName(int signal);

  // The list of recovery files of the last end by a signal, in the user's own data folder.
  static QString RecordPath();
  // Writes the list whole (an empty list removes it); false when it cannot be written.
  static bool Record(const QStringList& files);
  // The files of the list, which is removed; empty when there is none or it cannot be read.
  static QStringList TakeRecord();

private:
  void Arrived();

  Handler m_handler;
  QSocketNotifier* m_notifier = nullptr;
  bool m_handed = false;
};
