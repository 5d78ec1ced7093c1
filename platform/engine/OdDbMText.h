#pragma once
// Multiline text (MTEXT). Its fields are the tags of its file, kept and written back as read;
// the accessors read them.
#include "OdDbUnknownEntity.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbMText : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbMText);
  OdDbMText();

  // Attachment points: 1 top left ... 9 bottom right, row by row.
  enum AttachmentPoint { kTopLeft = 1, kTopCenter, kTopRight, kMiddleLeft, kMiddleCenter, kMiddleRight,
                         kBottomLeft, kBottomCenter, kBottomRight };

  OdGePoint3d location() const;
  OdGeVector3d normal() const;
  // The direction of its lines in the world (from 11, else from the rotation in the text's plane).
  OdGeVector3d direction() const;
  double textHeight() const;        // 0 when not given (the style's height applies)
  double width() const;             // the reference width lines wrap at; 0: no wrapping
  int attachment() const;           // 1 to 9
  double lineSpacingFactor() const; // 1 when not given
  // The whole contents with their inline format codes (the 3 chunks, then the 1).
  OdString contents() const;
  OdDbObjectId textStyle() const;
  // A text style of its drawing (code 7); OdError(eInvalidInput) for any other object.
  void setTextStyle(const OdDbObjectId& style);
};

typedef OdSmartPtr<OdDbMText> OdDbMTextPtr;
