#pragma once
// SMARTSELECT: the quick select of the properties palette, transparent. A dialog chooses an
// entity class, one of its properties from the property protocol, an operator (=, <>, <, >)
// and a value, over the whole drawing (its current space) or the pickfirst set; the entities
// that match replace the pickfirst set or are added to it.
#include <QString>
#include <vector>

#include "DrawingCommand.h"
#include "OdDbObjectId.h"

class OdDbDatabase;
class OdRxClass;

class SmartSelectCommand : public DrawingCommand
{
public:
  enum Operator { kEqual, kNotEqual, kLess, kGreater };
  struct Criteria
  {
    const OdRxClass* cls = nullptr;  // null: every class
    QString property;                // the property's display name
    Operator op = kEqual;
    QString value;                   // as typed, in the drawing's units
    bool inSelection = false;        // among the pickfirst set, else the whole space
    bool append = false;             // add to the pickfirst set, else replace it
  };

  SmartSelectCommand() : DrawingCommand(QStringLiteral("SMARTSELECT"), kTransparent | kUsePickset, false) {}

  // The entities of the candidates that match; an error text when the value cannot be read
  // for the property.
  static std::vector<OdDbObjectId> Match(OdDbDatabase* db, const std::vector<OdDbObjectId>& candidates,
                                         const Criteria& criteria, QString* error = nullptr);
  // The entities of the database's current space.
  static std::vector<OdDbObjectId> SpaceEntities(OdDbDatabase* db);

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
