#pragma once
// CFxUIContextImpl: runs command definitions. A definition's macro goes to the active drawing
// (or to none) as a menu macro through the service object's command-string entry, quieted as
// MENUECHO asks; a definition that needs an open drawing does nothing while none is open.
#include "CFxSystemServices.h"
#include "CFxUIContext.h"

#include <QString>

class CFxDocument;
class CFxUIItemDefinitionImpl;

class CFxUIContextImpl : public CFxUIContext
{
public:
  // CFxUIContext: a definition of this customisation is run as below; any other declines.
  bool RunDefinition(const CFxUIItemDefinition* definition) override;

  // What a menu entry, accelerator or button runs: taken from the definition when the item
  // is made, so that the item never points at a definition that may go away. A definition
  // made with a context of its own (a module's) is looked up again by its group and id when
  // the item fires, and handed to that context as it is then.
  struct Request
  {
    QString id;
    QString command;
    bool obsolete = false;
    bool needsDocument = true;
    bool ownContext = false;
    QString group;
  };
  static Request RequestOf(const CFxUIItemDefinitionImpl& definition);

  // False when the definition declined to run (null, obsolete, or it needs a drawing while
  // none is open).
  static bool RunDefinition(const CFxUIItemDefinitionImpl* definition);
  // What every item that fires a definition calls: the definition goes to its own context, and
  // a definition without one (or with the manager's) runs as RunDefinition says. False when
  // nothing ran.
  static bool RunThroughContext(const CFxUIItemDefinitionImpl* definition);
  static bool Run(const Request& request);
  // The options a definition's macro is sent with: MENUECHO's bit of value 2 quiets what the
  // macro and its commands print.
  static CFxSystemServices::CFxExpressionParserData MacroOptions();
  // An integer application variable (MENUECHO, LOCKUI); 0 when it cannot be read.
  static int ApplicationInt(const char16_t* name);
  // A text application variable (REFEDITNAME); empty when it cannot be read.
  static QString ApplicationText(const char16_t* name);

  // The active drawing, or null.
  static CFxDocument* ActiveDocument();
  static bool HasActiveDocument();
  // The command a macro starts: "^C^C_.LINE 1,1" gives "LINE", "^C^C-_LAYER" gives "-LAYER". Empty when the macro starts
  // with something other than a command name (a DIESEL or LISP expression, a popup switch).
  static QString CommandName(const QString& macro);
  // True when the macro's command is registered, or when the macro does not start with a
  // command name, which cannot be checked before it runs.
  static bool CommandExists(const QString& macro);
  // Whether the VSTA integration has its macro component (CFxVSTA::IsAvailable), which the VSTA
  // manager's entries (menus, context menus, tool-bar buttons) and the VSTA tool bar need. No
  // such component exists on this platform.
  static bool IsVSTAComponentLoaded();
  // Whether an entry of the definition is shown: not a VSTA manager's while there is no
  // component.
  static bool IsOfferedDefinition(const CFxUIItemDefinitionImpl* definition);
};
