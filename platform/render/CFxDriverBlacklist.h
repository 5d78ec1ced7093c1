#pragma once
// CFxDriverBlacklist: what the render library knows of the graphics driver, for the start-up's
// driver check and for crash reports.
//
// The OpenGL view records its context's vendor, renderer and version the first time it is
// initialised (RecordContext); the record is kept in the graphics-information file, so the
// check at the next start-up knows the driver before any view exists. The list of drivers
// known to fail holds entries by vendor and renderer text with the last bad version; a driver
// that matches none raises no problem.
#include <QString>

class CFxDriverBlacklist
{
public:
  // What one entry of the list says about a matching driver.
  enum Problem { kUnstable, kBackBuffer, kIntel };

  // Reads the driver recorded in this run or, before any view was made, in the information
  // file of the last run.
  CFxDriverBlacklist();
  virtual ~CFxDriverBlacklist() = default;

  // The driver is known to be unstable (artifacts or crashes).
  virtual bool IsDriverBlackListed() const;
  // The driver and its version as the message about it names them ("vendor renderer version").
  virtual QString GetBlackListedDriverInfo() const;
  // The driver loses the back buffer between paints (views must repaint from the front).
  virtual bool IsBackBufferProblem() const;
  // The driver needs the integrated-graphics work-around (DEVOPTIONS bit 3).
  virtual bool IsIntelProblem() const;

  // Writes the graphics-information file (platform, screens and the recorded driver) that crash
  // reports carry. With inBackground the file is written on a worker thread;
  // WaitForGLInfoFileReady waits for it.
  virtual void WriteGLInfoFile(bool inBackground);
  // Whether the information file is complete, waiting up to timeoutMs for a background write;
  // force finishes a write still under way now (on the calling thread). True when no write was
  // ever asked for: there is nothing unfinished.
  static bool WaitForGLInfoFileReady(int timeoutMs, bool force);

  // Called by the OpenGL view with its context current.
  static void RecordContext(const QString& vendor, const QString& renderer, const QString& version);
  // The information file's path (in the user's cache folder).
  static QString GLInfoFilePath();
  // Where the file goes; tests point it elsewhere (empty restores the default).
  static void SetGLInfoFilePath(const QString& path);

  const QString& Vendor() const { return m_vendor; }
  const QString& Renderer() const { return m_renderer; }
  const QString& Version() const { return m_version; }

protected:
  // The first listed problem of the kind that matches the driver.
  bool Matches(Problem problem) const;

private:
  QString m_vendor;
  QString m_renderer;
  QString m_version;
};
