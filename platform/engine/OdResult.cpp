/*
 * Turns a result code into its English text or its enumerator name by finding its row in a table
 * generated from OdResultTable.h.
 */
#include "OdResult.h"

namespace {
struct ResultRow { int code; const char* name; const char* text; };
constexpr ResultRow kRows[] = {
#define OD_RESULT_ROW(code, name, text) { code, #name, text },
#include "OdResultTable.h"
#undef OD_RESULT_ROW
};

const ResultRow* findRow(OdResult code)
{
  const int c = static_cast<int>(code);
  // Rows 0..318 are stored at their own index; the few higher codes follow.
  if (c >= 0 && c < int(sizeof(kRows) / sizeof(kRows[0])) && kRows[c].code == c)
    return &kRows[c];
  for (const ResultRow& r : kRows)
    if (r.code == c)
      return &r;
  return nullptr;
}
} // namespace

const char* odResultText(OdResult code)
{
  const ResultRow* r = findRow(code);
  // A row with an empty text gives null, the same answer as an unknown code, so callers need one
  // check.
  return (r && r->text[0]) ? r->text : nullptr;
}

const char* odResultName(OdResult code)
{
  const ResultRow* r = findRow(code);
  return r ? r->name : nullptr;
}
