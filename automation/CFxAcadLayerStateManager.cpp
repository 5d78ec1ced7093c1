/*
 * Binds a fixed list of member names to refusals in the constructor, which does all the work here;
 * the object keeps no state.
 */
#include "CFxAcadLayerStateManager.h"

#include <QCoreApplication>

CFxAcadLayerStateManager::CFxAcadLayerStateManager(CFxDBusServer* server)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("LayerStateManager"))
{
  // The name fills %1 after translation, so one translated text serves all nine members.
  for (const char* member : { "SetDatabase", "SetMask", "GetMask", "Save", "Restore", "Delete", "Rename", "Import", "Export" })
    Unsupported(member, QCoreApplication::translate("CFxAcadLayerStateManager", "%1 is not offered: the layer-state manager runs none of "
                                                    "its operations through automation.")
                            .arg(QString::fromLatin1(member)));
}
