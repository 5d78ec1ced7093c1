// Group override documents: the records that turn a base group into a user's group, replayed
// onto a new version of the group. Document element "ovverides" (spelt so, as every copy of
// the format has it) with twelve sections in a fixed order.
#include "CFxUIChangeRecords.h"

#include "../model/CFxUIGroupImpl.h"
#include "../model/CFxUIXmlFile.h"

namespace {
const char* const kMouseSections[] = {"mouse_clicks", "mouse_shift_clicks", "mouse_ctrl_clicks", "mouse_ctrl_shift_clicks"};
} // namespace

bool CFxUIGroupImpl::WriteOverrides(CFxUIGroupImpl& base, const QString& path, QString& error)
{
  QDomDocument doc;
  QDomElement root = doc.createElement(QStringLiteral("ovverides"));
  doc.appendChild(root);
  const auto section = [&](const char* name) {
    QDomElement e = doc.createElement(QString::fromLatin1(name));
    root.appendChild(e);
    return e;
  };
  QDomElement e = section("partial_file_list");
  CFxUIChangeRecords::WriteStringListChanges(e, m_partialFiles, base.m_partialFiles);
  e = section("definitions");
  m_definitions.WriteOverrides(e, base.m_definitions);
  e = section("menus");
  m_menus.WriteChanges(e, base.m_menus);
  e = section("toolbars");
  m_toolbars.WriteOverrides(e, base.m_toolbars, true);
  e = section("accelerators");
  m_accelerators.WriteOverrides(e, base.m_accelerators);
  e = section("double_click_actions");
  m_doubleClickActions.WriteOverrides(e, base.m_doubleClickActions);
  e = section("context_menus");
  m_contextMenus.WriteChanges(e, base.m_contextMenus);
  for (int i = 0; i < 4; ++i) {
    e = section(kMouseSections[i]);
    m_mouseButtons[i].WriteOverrides(e, base.m_mouseButtons[i]);
  }
  e = section("temp_override_keys");
  m_tempOverrideKeys.WriteOverrides(e, base.m_tempOverrideKeys);
  return CFxUIXmlFile::Write(path, doc, error);
}

bool CFxUIGroupImpl::ApplyOverrides(const QString& path, QString& error)
{
  QDomDocument doc;
  if (!CFxUIXmlFile::Read(path, doc, error))
    return false;
  // Sections are found at any depth and in any order; of two with one name the first counts.
  const QDomElement root = doc.documentElement();
  const auto section = [&](const char* name) { return CFxUIXmlFile::FirstBelow(root, QString::fromLatin1(name)); };
  CFxUIChangeRecords::ApplyStringListChanges(section("partial_file_list"), m_partialFiles);
  // A partial file the new version lists already is loaded once.
  m_partialFiles.removeDuplicates();
  QStringList removedDefinitions;
  m_definitions.ApplyOverrides(section("definitions"), removedDefinitions);
  m_menus.ApplyChanges(section("menus"));
  m_toolbars.ApplyOverrides(section("toolbars"), true);
  m_accelerators.ApplyOverrides(section("accelerators"));
  m_doubleClickActions.ApplyOverrides(section("double_click_actions"));
  m_contextMenus.ApplyChanges(section("context_menus"));
  for (int i = 0; i < 4; ++i)
    m_mouseButtons[i].ApplyOverrides(section(kMouseSections[i]));
  m_tempOverrideKeys.ApplyOverrides(section("temp_override_keys"));
  // Definitions the user removed go once nothing of the new version runs them.
  m_definitions.DropUnused(removedDefinitions);
  return true;
}
