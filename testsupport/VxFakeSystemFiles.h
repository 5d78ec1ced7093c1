/*
 * Expands the FX_SYSTEM_FILES table into getters and setters over two maps, one for lists and one
 * for single texts, both keyed by the spelling of the row's key. The paths outside the table are
 * always empty and their setters drop the value.
 */
#pragma once
#include "CFxSystemFiles.h"

#include <QMap>
#include <QString>

// File locations held in memory: every stored key of the table answers what the test set.
class VxFakeSystemFiles : public CFxSystemFiles
{
public:
#define VX_FAKE_GET_LIST(G, key) std::vector<CFxString> G() const override { return m_lists.value(#key); }
// A key that was never set gives an empty text, since QMap::value falls back to a default value
// without inserting it.
#define VX_FAKE_GET_TEXT(G, key) CFxString G() const override { return m_texts.value(#key); }
#define VX_FAKE_SET_LIST_LIST(S, key) void S(const std::vector<CFxString>& v) override { m_lists[#key] = v; }
#define VX_FAKE_SET_TEXT_SET(S, key) void S(const CFxString& v) override { m_texts[#key] = v; }
#define VX_FAKE_SET_TEXT_CLEAN(S, key) VX_FAKE_SET_TEXT_SET(S, key)
#define VX_FAKE_SET_TEXT_NONE(S, key)
// Kind and Set pick the setter by token pasting: TEXT with NONE selects VX_FAKE_SET_TEXT_NONE,
// which expands to nothing, so such a row gets only a getter.
#define VX_FAKE_ROW(key, G, S, Kind, Get, Set, Path) VX_FAKE_GET_##Kind(G, key) VX_FAKE_SET_##Kind##_##Set(S, key)
  FX_SYSTEM_FILES(VX_FAKE_ROW)
#undef VX_FAKE_ROW
#undef VX_FAKE_SET_TEXT_NONE
#undef VX_FAKE_SET_TEXT_CLEAN
#undef VX_FAKE_SET_TEXT_SET
#undef VX_FAKE_SET_LIST_LIST
#undef VX_FAKE_GET_TEXT
#undef VX_FAKE_GET_LIST
  CFxString GetAutoSavePath() const override { return CFxString(); }
  void SetAutoSavePath(const CFxString&) override {}
  CFxString GetTempXrefPath() const override { return CFxString(); }
  void SetTempXrefPath(const CFxString&) override {}
  CFxString GetProjectFilePath() const override { return CFxString(); }
  void SetProjectFilePath(const CFxString&) override {}
  CFxString GetApplicationFilePath() const override { return CFxString(); }
  CFxString GetUserDataRoot() const override { return CFxString(); }

  QMap<QString, std::vector<CFxString>> m_lists;
  QMap<QString, CFxString> m_texts;
};
