#pragma once
// Classification of DXF group codes and result-buffer type codes by the kind of value they
// carry.

class OdDxfCode
{
public:
  enum Type {
    Unknown = 0,
    Name = 1,
    String = 2,
    Bool = 3,
    Integer8 = 4,
    Integer16 = 5,
    Integer32 = 6,
    Double = 7,
    Angle = 8,
    Point = 9,
    BinaryChunk = 10,
    LayerName = 11,
    Handle = 12,
    ObjectId = 13,
    SoftPointerId = 14,
    HardPointerId = 15,
    SoftOwnershipId = 16,
    HardOwnershipId = 17,
    Integer64 = 18
  };

  // The kind of value of a group code (DXF codes and the 5000-range result-buffer codes).
  static Type _getType(int code);
  static Type getType(int code) { return _getType(code); }
  // Whether the code holds text, an integer, a real, a point or an object id.
  static bool isText(int code);
  static bool isInteger(int code);
  static bool isReal(int code);
  static bool isPoint(int code) { return _getType(code) == Point; }
  static bool isObjectId(int code) { return isObjectIdType(_getType(code)); }
  // Whether the kind is an object id: a plain one, or a soft or hard pointer or ownership.
  static bool isObjectIdType(Type type) { return type >= ObjectId && type <= HardOwnershipId; }
  // Whether a value of the kind names an object: a handle, or an object id of any kind.
  static bool isReference(Type type) { return type == Handle || isObjectIdType(type); }
};
