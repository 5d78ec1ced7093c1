#pragma once
// CFxDocumentLoader: the second phase of new and open, the loading requests that
// "_.DOCINIT" sends back: open (kind 43) reads a drawing file into the request's document,
// plainly or by recovery; new (kind 44) creates its drawing from a template or from the
// defaults. Either attaches the drawing, sends DocumentCreated and activates the document;
// a request that gets no drawing answers null and leaves the document to be withdrawn.
//
// It also stands in for "_.DOCINIT" where no command processing runs it: RunInitialisation
// reads the manager's chain and performs the loading request as the command would.
#include "CFxDocumentRequest.h"
#include "CFxRecoveryRoad.h"
#include "CFxString.h"
#include "OdCodePage.h"
#include "OdDbDatabase.h"
#include "OdResBuf.h"

class CFxDatabase;
class CFxDocument;
class CFxDocumentImpl;
class CFxDocumentManagerImpl;

class CFxDocumentLoader
{
public:
  explicit CFxDocumentLoader(CFxDocumentManagerImpl& manager) : m_manager(manager) {}

  CFxDocument* Open(const CFxString& fileName, const OdCodePageId* codePage, const CFxDocumentRequest& request,
                    const OdString& password);
  CFxDocument* New(const CFxString& templateFile, const CFxDocumentRequest& request, const CFxString& drawingName);

  // Performs the loading request that the "_.DOCINIT" chain asks for; the result is 5100 when
  // the document got its drawing, else -5001.
  static OdResBufPtr RunInitialisation(CFxDocumentManagerImpl& manager, CFxDocument* document,
                                       const OdResBufPtr& chain);

  // Drawings with named plot styles made colour-dependent: every layout's plot-style table and
  // every entity's plot-style name, in every block (model space, each sheet, each block
  // definition), are cleared, and PSTYLEMODE becomes 1.
  static void ConvertToColorDependentPlotStyles(OdDbDatabase* database);

  // A new drawing's first view: its limits, in the active viewport and in VIEWCTR/VIEWSIZE.
  static void ShowLimits(OdDbDatabase* database);

private:
  CFxDocumentImpl* Target(const CFxDocumentRequest& request) const;
  OdDbDatabasePtr ReadPlain(const CFxString& fileName, const OdCodePageId* codePage, bool readOnly,
                            const OdString& password);
  OdDbDatabasePtr Recover(const CFxString& fileName, bool readOnly, const OdString& password);
  // The recovery without its closing messages: what a failed read's recovery offer runs, which
  // tells the outcome itself. attempted: the file is of a type that has a recovery.
  struct Recovery : CFxRecoveryOutcome
  {
    bool attempted = false;
  };
  Recovery RecoverQuietly(const CFxString& fileName, bool readOnly, const OdString& password);
  // Who edits the drawing file already: "in this program" when another document has it open
  // for editing, "by <holder>" when another session holds its lock; empty when nobody does.
  QString HolderOf(const CFxString& fileName) const;
  CFxDocument* Finish(CFxDocumentImpl* document, int addOnCode);

  CFxDocumentManagerImpl& m_manager;
};
