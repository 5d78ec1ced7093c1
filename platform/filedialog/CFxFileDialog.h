#pragma once
// CFxFileDialog: the program's file dialogs. Callers hand over the dialog request unchanged
// (result code, parent, dialog type, caption, default extension, filter, initial file, filter
// index, extra text, flags, code page); the dialog is a QFileDialog.
#include <vector>

#include "CFxString.h"
#include "OdCodePage.h"

class CFxFileDialog
{
public:
  // Dialog results, the shared status codes of user input.
  enum RetVal { kFileNameOk = 5100, kFileNameNone = 5000, kFileNameError = -5001,
                kFileNameCancel = -5002 };
  // Dialog types.
  enum Type { kOpen = 0, kSave = 1, kFolder = 2 };
  // Dialog flags.
  enum Flags { kNoFlags = 0, kOverwriteNoPrompt = 0x1, kMustExist = 0x2 };

  // The library's start and end; dialogs are refused (kFileNameError) outside of them.
  // Counted: every Create needs its Destroy.
  static void Create();
  static void Destroy();
  static bool IsCreated();

  // One file. The filter uses "|" or "&" between description and patterns and between
  // entries ("Drawings|*.dwg|All|*"); a filter index is one-based in and out. The answer is
  // the status: kFileNameOk with the chosen file, kFileNameCancel when the user cancels,
  // kFileNameError for a missing output or a library that is not created. *retVal, when
  // given, receives the same code.
  static int GetFileName(int* retVal, CFxString* file, void* parent, int type,
                         const CFxString& caption, const CFxString& defaultExtension,
                         const CFxString& filter, const CFxString& initialFile, int* filterIndex,
                         CFxString* extra, int flags, OdCodePageId** codePage);
  // Several files (open dialogs only); appended to files.
  static int GetFileNames(int* retVal, std::vector<CFxString>& files, void* parent, int type,
                          const CFxString& caption, const CFxString& defaultExtension,
                          const CFxString& filter, const CFxString& initialFile, int* filterIndex,
                          CFxString* extra, int flags, OdCodePageId** codePage);

  // The QFileDialog name filters of a filter text (exposed for the tests).
  static QStringList NameFilters(const CFxString& filter);
};
