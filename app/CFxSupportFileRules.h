#pragma once
// CFxSupportFileRules: the small rules of the support-file search: which missing files are
// reported, whether a path can be created, which names are fetched from the web and where a
// fetched file is kept.
#include "CFxString.h"

class CFxSupportFileRules
{
public:
  // False for the well-known files whose absence is normal ("ACAD.RX", "STARTUP.RX",
  // "ACAD.PAT", "ACADISO.PAT", "TXT.SHX", any letter case, any folder).
  static bool ShouldReportMissingFile(const CFxString& name);
  // 0 when the file exists or can be created (a created file is removed again), 5 otherwise.
  static int CheckFileAccess(const CFxString& path);
  // Whether the name is a web address fetched by the search: only http and https.
  static bool IsRemoteName(const CFxString& name);
  // A new, unique local file in the folder for a download of the name, named after the
  // name's file part; empty when none can be made. The file exists (empty) on return.
  static CFxString NewDownloadTarget(const CFxString& name, const CFxString& folder);
};
