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
  // The angle of its lines in its own plane, in radians.
  double rotation() const;

  // Changes (of a text open for write). A text made here, with no tags yet, first gets the
  // fields its file needs, as a file would hold them: insertion point, height, width,
  // attachment, drawing direction, contents. Values are those the caller checked: finite, a
  // height above 0, a width of 0 or more, an attachment of 1 to 9, a line spacing factor of
  // 0.25 to 4.
  void setLocation(const OdGePoint3d& point);
  void setNormal(const OdGeVector3d& normal);
  // The direction of its lines (code 11); the rotation follows from it.
  void setDirection(const OdGeVector3d& direction);
  void setRotation(double angle);
  void setTextHeight(double height);
  void setWidth(double width);
  void setAttachment(int attachment);
  void setLineSpacingFactor(double factor);
  // The whole contents, written as a file holds them: chunks of 250 characters (3), the last (1).
  void setContents(const OdString& text);

  // Moved, turned, mirrored or scaled alike in every direction; eCannotScaleNonUniformly and the
  // like for a matrix that would distort it (nothing changes then).
  OdResult transformBy(const OdGeMatrix3d& xform) override;

private:
  void ensureFields();
  void setNumber(int code, double value, int beforeCode);
  void setPoint(int code, const OdGePoint3d& point, int beforeCode);
};

typedef OdSmartPtr<OdDbMText> OdDbMTextPtr;
