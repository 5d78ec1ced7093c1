#pragma once
// A multileader (MULTILEADER): leader lines with arrowheads, a landing, and text or a block as
// its content. Its fields are the tags of its file, kept and written back as read; contents()
// reads its context data.
#include "OdDbUnknownEntity.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

#include <vector>

class OdDbMLeader : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbMLeader);
  OdDbMLeader();

  // The box of what the view draws of it.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

  struct Leader
  {
    OdGePoint3d connection;                       // where the lines end and the landing starts
    OdGeVector3d doglegDirection{ 1, 0, 0 };
    double doglegLength = 0.0;
    std::vector<std::vector<OdGePoint3d>> lines;  // each from its arrowhead to the connection
  };
  struct Contents
  {
    double scale = 1.0;            // the overall scale
    double arrowSize = 0.0;
    bool hasText = false;
    OdString text;                 // multiline text with its format codes
    OdGePoint3d textLocation;
    OdGeVector3d textDirection{ 1, 0, 0 };
    double textHeight = 0.0;
    double textWidth = 0.0;
    int textAttachment = 1;
    OdDbObjectId textStyle;
    bool hasBlock = false;
    OdDbObjectId block;
    OdGePoint3d blockLocation;
    OdGeVector3d blockScale{ 1, 1, 1 };
    double blockRotation = 0.0;
    std::vector<Leader> leaders;
  };

  Contents contents() const;
  // 0 invisible, 1 straight, 2 spline.
  int leaderLineType() const;
  bool hasLanding() const;
  bool hasDogleg() const;
};

typedef OdSmartPtr<OdDbMLeader> OdDbMLeaderPtr;
