#pragma once
// The members of the drawing objects' interfaces, by interface and name ("Name" for a method,
// "Get.Name" and "Set.Name" for a property), and the interfaces an object's kind answers.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class OdDbObject;
class OdOxObject;

namespace OdOxMembers {

using Member = std::function<QVariant(OdOxObject&, const QVariantList&)>;

// The member of the first of the interfaces that offers it; null when none does.
const Member* Find(const QStringList& interfaces, const QString& member);
// "Object", then "Entity" for entities, then the interface of the kind (none for a kind that
// has no interface of its own).
QStringList InterfacesOf(const OdDbObject* object);
// The members an interface offers ("Name", "Get.Name", "Set.Name"); empty for an unknown one.
QStringList Offered(const QString& interfaceName);

} // namespace OdOxMembers
