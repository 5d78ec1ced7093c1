/*
 * Answers each numbered dialog operation with the same refusal code, after ending every usable
 * text out-buffer at its first character.
 */
#include "CFxKVTDialogs.h"

int CFxKVTDialogs::Operation(int, const std::vector<CFxKVTDialogArgument>& arguments)
{
  for (const CFxKVTDialogArgument& argument : arguments)
    if (const auto* out = std::get_if<std::pair<char16_t*, int>>(&argument); out && out->first && out->second > 0)
      out->first[0] = u'\0';
  return -5001;
}

CFxKVTDialogs* CreateKVTDialogs()
{
  return new CFxKVTDialogs();
}

void DeleteKVTDialogs(CFxKVTDialogs* dialogs)
{
  delete dialogs;
}
