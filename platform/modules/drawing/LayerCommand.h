#pragma once
// -LAYER: the command-line form of the layer command. It asks for options until an empty
// answer: Make (make or take a layer and set it current), Set (make an existing layer
// current), New (make layers from a comma-separated list), Color, Ltype, LWeight, Freeze,
// Thaw, ON, OFF, LOck and Unlock (applied to a comma-separated list of names, which may hold the
// wildcards * and ?), and ? (lists the layers a pattern names with their states).
#include "DrawingCommand.h"

#include <QStringList>

class OdDbObjectId;
class OdEdUserIO;

class LayerCommand : public DrawingCommand
{
public:
  LayerCommand() : DrawingCommand(QStringLiteral("-LAYER"), 0) {}

  // Whether a text may name a layer: not empty, at most 255 characters, none of <>/\":;?*|,=`
  // and no leading or trailing blank.
  static bool isValidName(const QString& name);

protected:
  void run(OdEdCommandContext* context) override;

private:
  void make(OdEdCommandContext* context);
  void setCurrent(OdEdCommandContext* context);
  void makeNew(OdEdCommandContext* context);
  void color(OdEdCommandContext* context);
  static int askColor(OdEdCommandContext* context, OdEdUserIO* io);
  void linetype(OdEdCommandContext* context);
  void lineweight(OdEdCommandContext* context);
  void list(OdEdCommandContext* context);
  // Freeze (0), Thaw (1), ON (2), OFF (3), LOck (4), Unlock (5).
  void changeState(OdEdCommandContext* context, int change);

public:
  // The line weight a typed width in millimetres gives: the nearest of the standard weights
  // (0 to 2.11 mm); false for a negative width, one above 2.11 mm or no number.
  static bool lineWeightOf(const QString& millimetres, int* weight);
  // How a layer's line weight reads in the list: "0.25mm", "Default".
  static QString lineWeightText(int weight);

private:

  // The layers that a comma-separated list names (each name or pattern reported when it
  // matches none).
  static std::vector<OdDbObjectId> matching(OdEdCommandContext* context, const QString& list);
  static QString currentName(OdDbDatabase* db);
  // The layer of that name, made when there is none; null (with a message) for a bad name.
  static OdDbObjectId findOrMake(OdEdCommandContext* context, const QString& name, bool* made = nullptr);
};
