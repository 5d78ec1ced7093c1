// Reads the input as an older text menu file into a group; the group is then written as a
// group file and read again, which must give as many menus, context menus and definitions.
#include "model/CFxUIGroupImpl.h"
#include "model/import/LegacyMenuImporter.h"

#include <QDomDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CFxUIGroupImpl group;
  LegacyMenuImporter importer(&group, nullptr);
  if (!importer.ImportText(text, QStringLiteral("fuzz.mnu")))
    return 0;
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
      || reread.GetDefinitions().GetCount() != group.GetDefinitions().GetCount())
    std::abort();
  return 0;
}
