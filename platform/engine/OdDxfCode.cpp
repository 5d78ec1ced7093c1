#include "OdDxfCode.h"

namespace {
struct Range { int first; int last; OdDxfCode::Type type; };
// The DXF group-code ranges, in ascending order.
constexpr Range kRanges[] = {
  { -5, -5, OdDxfCode::ObjectId },     // persistent reactor chain
  { -4, -4, OdDxfCode::String },       // conditional operator
  { -2, -1, OdDxfCode::ObjectId },     // entity names
  { 0, 0, OdDxfCode::Name },           // entity type
  { 1, 1, OdDxfCode::String },
  { 2, 2, OdDxfCode::Name },
  { 3, 4, OdDxfCode::String },
  { 5, 5, OdDxfCode::Handle },
  { 6, 7, OdDxfCode::Name },           // linetype, text style
  { 8, 8, OdDxfCode::LayerName },
  { 9, 9, OdDxfCode::String },         // header variable name
  { 10, 18, OdDxfCode::Point },
  { 20, 39, OdDxfCode::Double },
  { 40, 49, OdDxfCode::Double },
  { 50, 58, OdDxfCode::Angle },
  { 59, 59, OdDxfCode::Double },
  { 60, 79, OdDxfCode::Integer16 },
  { 90, 99, OdDxfCode::Integer32 },
  { 100, 102, OdDxfCode::String },
  { 105, 105, OdDxfCode::Handle },
  { 110, 112, OdDxfCode::Point },
  { 113, 149, OdDxfCode::Double },
  { 160, 169, OdDxfCode::Integer64 },
  { 170, 179, OdDxfCode::Integer16 },
  { 210, 210, OdDxfCode::Point },
  { 211, 239, OdDxfCode::Double },
  { 270, 279, OdDxfCode::Integer16 },
  { 280, 289, OdDxfCode::Integer8 },
  { 290, 299, OdDxfCode::Bool },
  { 300, 309, OdDxfCode::String },
  { 310, 319, OdDxfCode::BinaryChunk },
  { 320, 329, OdDxfCode::Handle },
  { 330, 339, OdDxfCode::SoftPointerId },
  { 340, 349, OdDxfCode::HardPointerId },
  { 350, 359, OdDxfCode::SoftOwnershipId },
  { 360, 369, OdDxfCode::HardOwnershipId },
  { 370, 389, OdDxfCode::Integer16 },  // lineweight, plot style type
  { 390, 399, OdDxfCode::HardPointerId },
  { 400, 409, OdDxfCode::Integer16 },
  { 410, 419, OdDxfCode::String },
  { 420, 429, OdDxfCode::Integer32 },
  { 430, 439, OdDxfCode::String },
  { 440, 459, OdDxfCode::Integer32 },
  { 460, 469, OdDxfCode::Double },
  { 470, 479, OdDxfCode::String },
  { 480, 481, OdDxfCode::HardPointerId },
  { 999, 999, OdDxfCode::String },     // comment
  { 1000, 1000, OdDxfCode::String },
  { 1001, 1001, OdDxfCode::Name },     // application name
  { 1002, 1002, OdDxfCode::String },   // control string "{" "}"
  { 1003, 1003, OdDxfCode::LayerName },
  { 1004, 1004, OdDxfCode::BinaryChunk },
  { 1005, 1005, OdDxfCode::Handle },
  { 1006, 1009, OdDxfCode::String },
  { 1010, 1013, OdDxfCode::Point },
  { 1014, 1039, OdDxfCode::Double },
  { 1040, 1042, OdDxfCode::Double },
  { 1070, 1070, OdDxfCode::Integer16 },
  { 1071, 1071, OdDxfCode::Integer32 },
  // result-buffer type codes
  { 5001, 5001, OdDxfCode::Double },   // real
  { 5002, 5002, OdDxfCode::Point },    // 2D point
  { 5003, 5003, OdDxfCode::Integer16 },
  { 5004, 5004, OdDxfCode::Angle },
  { 5005, 5005, OdDxfCode::String },
  { 5006, 5006, OdDxfCode::ObjectId }, // entity name
  { 5008, 5008, OdDxfCode::Angle },    // orientation
  { 5009, 5009, OdDxfCode::Point },    // 3D point
  { 5010, 5010, OdDxfCode::Integer32 },
};

// The ranges spread into one byte per code, made when compiling: a code's kind is one look-up
// (result buffers ask for it with every value they are made with). The DXF codes run from
// kLowest to kHighest, the result-buffer codes from kResultFirst on.
constexpr int kLowest = -5, kHighest = 1071, kResultFirst = 5001, kResultLast = 5010;
struct Table {
  unsigned char dxf[kHighest - kLowest + 1] = {};
  unsigned char result[kResultLast - kResultFirst + 1] = {};
};
constexpr Table makeTable()
{
  Table table;
  for (const Range& r : kRanges)
    for (int code = r.first; code <= r.last; ++code) {
      if (code >= kResultFirst)
        table.result[code - kResultFirst] = static_cast<unsigned char>(r.type);
      else
        table.dxf[code - kLowest] = static_cast<unsigned char>(r.type);
    }
  return table;
}
constexpr Table kTable = makeTable();
static_assert(kRanges[0].first == kLowest && kTable.dxf[kHighest - kLowest] == OdDxfCode::Integer32
              && kTable.result[kResultLast - kResultFirst] == OdDxfCode::Integer32);
} // namespace

OdDxfCode::Type OdDxfCode::_getType(int code)
{
  if (code >= kLowest && code <= kHighest)
    return static_cast<Type>(kTable.dxf[code - kLowest]);
  if (code >= kResultFirst && code <= kResultLast)
    return static_cast<Type>(kTable.result[code - kResultFirst]);
  return Unknown;
}

bool OdDxfCode::isText(int code)
{
  const Type t = _getType(code);
  return t == Name || t == String || t == LayerName;
}

bool OdDxfCode::isInteger(int code)
{
  const Type t = _getType(code);
  return t == Bool || t == Integer8 || t == Integer16 || t == Integer32 || t == Integer64;
}

bool OdDxfCode::isReal(int code)
{
  const Type t = _getType(code);
  return t == Double || t == Angle;
}
