/*
 * Runs two start-up checks that turn the findings of the blacklist objects into messages and
 * settings. The driver check works in steps that share one preference, the back-buffer option, and
 * adjusts host variables through the host services when these have the expected type. The file
 * check only shows a message.
 */
#include "CFxStartupChecks.h"

#include "CFxAcSignCoreBlacklist.h"
#include "CFxDriverBlacklist.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMessageBox.h"
#include "CFxPreferencesSystem.h"
#include "CFxResources.h"
#include "CFxString.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QTextDocumentFragment>

namespace {
QString tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// The message box shows plain text: the help line's markup becomes its text.
QString plain(const QString& html) { return QTextDocumentFragment::fromHtml(html).toPlainText(); }
} // namespace

void CFxStartupChecks::CheckDriver(CFxDriverBlacklist& blacklist, CFxSystemServices& services,
                                   CFxPreferencesSystem* options)
{
  // Read once: a change by the first sub-step does not hide the back-buffer fix.
  const bool checkBackBuffer = options && options->GetCheckBackBufferIssues();
  auto* host = dynamic_cast<CFxHostAppServicesImpl*>(services.GetHostAppServices());

  // With the option off no box appears and aborted stays false, so an ignored warning is not
  // repeated at the next start while the option stays off.
  if (blacklist.IsDriverBlackListed()) {
    QString text = tr("CFxOverallWindowGL",
                      "Your graphics driver version (%1) is known to be very unstable and can cause unexpected graphics "
                      "artifacts or even crashes. Please update your graphics driver.")
                     .arg(blacklist.GetBlackListedDriverInfo());
    // Without a support address the help line is left out; otherwise both places of %1 take the
    // same address.
    const QString url = CFxResources().getDriverProblemsSupportUrl().toQString();
    if (!url.isEmpty())
      text += QLatin1Char('\n') + plain(tr("CFxOverallWindowGL", "<p>Visit for help: <a href=\"%1\">%1</a></p>").arg(url));
    bool aborted = false;
    if (checkBackBuffer) {
      const QMessageBox::StandardButton answer =
        CFxMessageBox::critical(nullptr, tr("CFxOverallWindowGL", "Driver incompatibility"), text,
                                QMessageBox::Abort | QMessageBox::Ignore, QMessageBox::Abort);
      aborted = answer == QMessageBox::Abort;
    }
    // Abort leaves the option untouched in this step, while Ignore switches it off.
    if (aborted)
      services.Exit(0);
    else if (options)
      options->SetCheckBackBufferIssues(false);
  }

  if (blacklist.IsBackBufferProblem() && checkBackBuffer) {
    // Clears bit 1 and sets bit 0, leaving the other bits alone: 6 becomes 4 and then 5.
    if (host)
      host->setDISPLAYOPTIONS((host->getDISPLAYOPTIONS() & ~2) | 1);
    if (options)
      options->SetCheckBackBufferIssues(false);
  }

  // The variable is written only when bit 3 is still clear, so 4 becomes 12 and 12 is not written
  // again.
  if (host) {
    const int devOptions = host->getDEVOPTIONS();
    if (blacklist.IsIntelProblem() && !(devOptions & 8))
      host->setDEVOPTIONS(devOptions | 8);
  }

  blacklist.WriteGLInfoFile(true);
}

void CFxStartupChecks::CheckConflictingFiles(const CFxAcSignCoreBlacklist& blacklist, CFxSystemServices& services)
{
  if (!blacklist.IsAcSignCoreBlackListed())
    return;
  const QString file = blacklist.getFilepath();
  // Both paragraphs are filled in by one arg call, so a "%2" inside the file path is not taken for
  // a place to fill.
  const QString text =
    QStringLiteral("<html><p>%1</p><p>%2</p>")
      .arg(tr("AcSignCore16", "The file %1 installed on your machine is out-dated and causes conflicts.").arg(file),
           tr("AcSignCore16", "Please update the file from the following link:"))
    + QStringLiteral("<a href=\"%1\">%1</a></html>").arg(QStringLiteral("https://vexil.example.invalid/support/signature-library"));
  services.MessageBox(CFxString(plain(text)), CFxString(tr("AcSignCore16", "AcSignCore16.dll out of date.")), 0x30);
}
