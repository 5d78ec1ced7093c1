#pragma once
// CFxSystemServicesMembers: the services the service object owns, in construction order. Kept
// out of CFxSystemServicesImpl.h so that the many files including the service object do not
// compile the host services, profiles and the other subsystems with it.
#include "CFxAutoSave.h"
#include "CFxAbstractViewPE.h"
#include "CFxActionMacroManagerImpl.h"
#include "CFxApplicationsImpl.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentManagerReactorImpl.h"
#include "CFxEditor.h"
#include "CFxEditorReactorImpl.h"
#include "CFxGeomUtilsImpl.h"
#include "CFxGripUpdateReactorImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxIOImpl.h"
#include "CFxLayoutPaper.h"
#include "CFxNetworkAccessManager.h"
#include "CFxObjectManager.h"
#include "CFxPreviewDialogImp.h"
#include "CFxProfileManagerImpl.h"
#include "CFxRasterImageExplodeOverrule.h"
#include "CFxUIImpl.h"
#include "CODASystemServices.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <memory>

struct CFxSystemServicesMembers
{
  OdStaticRxObject<CODASystemServices> odaSystemServices;                 // handed to odInitialize
  OdStaticRxObject<CFxEditorReactorImpl> editorReactor;                   // on the editor while running
  OdStaticRxObject<CFxGripUpdateReactorImpl> gripUpdateReactor;           // on the editor while running
  CFxDocumentManagerReactorImpl documentManagerReactor;                   // on the document manager
  CFxDocumentManagerImpl documentManager;
  CFxPreviewDialogImp previewDialog;                                      // given to the preview engine
  CFxProfileManagerImpl profileManager;
  CFxIOImpl io;
  OdSmartPtr<CFxHostAppServicesImpl> hostServices;                        // made at start-up
  OdStaticRxObject<CFxLayoutPaper> layoutPaper;                           // on OdDbLayout
  OdStaticRxObject<CFxAbstractViewPE> viewPE;                             // on OdGsView
  OdStaticRxObject<CFxAbstractViewportPE> viewportPE;                     // on OdDbViewport
  OdStaticRxObject<CFxAbstractViewportTableRecordPE> viewportRecordPE;    // on OdDbViewportTableRecord
  OdStaticRxObject<CFxAbstractViewTableRecordPE> viewRecordPE;            // on OdDbViewTableRecord
  CFxEditorPtr editor;                                                    // the program's editor
  OdEditorImplPtr previousEditor;                                         // the engine's, while replaced
  CFxUIImpl ui;
  CFxApplicationsImpl builtInApplications;
  CFxApplications* applications = &builtInApplications;
  std::unique_ptr<CFxNetworkAccessManager> network;                       // made at its first use (network module)
  std::unique_ptr<CFxObjectManager> objectManager;                        // made at start-up
  std::unique_ptr<CFxGeomUtilsImpl> geomUtils;                            // made at start-up
  OdStaticRxObject<CFxRasterImageExplodeOverrule> rasterExplodeOverrule;  // on OdDbRasterImage
  CFxActionMacroManagerImpl actionMacros;
  std::unique_ptr<CFxAutoSave> autoSave;                                  // while running
  bool overrulingBefore = false;                                          // overruling before start-up
  OdAssertFuncPtr previousAssert = nullptr;                               // assertion handler before start-up
};
