#pragma once
// What the customisation fuzz targets check of a group they read: written as a group file it
// is well-formed and reads back with as many menus, context menus, tool bars and definitions.
#include "model/CFxUIGroupImpl.h"

#include <QDomDocument>
#include <cstdlib>

inline void CheckGroupRoundTrip(CFxUIGroupImpl& group)
{
  QDomDocument doc;
  QDomElement root = doc.createElement(QStringLiteral("ui"));
  doc.appendChild(root);
  group.WriteXml(root);
  QDomDocument again;
  if (!again.setContent(doc.toByteArray()))
    std::abort();
  CFxUIGroupImpl reread;
  reread.ReadXml(again.documentElement());
  if (reread.GetMenus().GetCount() != group.GetMenus().GetCount()
      || reread.GetContextMenus().GetCount() != group.GetContextMenus().GetCount()
      || reread.GetToolbars().GetCount() != group.GetToolbars().GetCount()
      || reread.GetDefinitions().GetCount() != group.GetDefinitions().GetCount())
    std::abort();
}
