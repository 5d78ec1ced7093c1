/*
 * Gives streams their base behaviour: tell, length, seek, truncate and the block read and write
 * raise eNotApplicable until a derived class overrides them, and the smaller operations are built
 * on those. A stream that supplies getBytes thus has getByte too. copyDataTo needs length, seek
 * and getBytes from its source, but only putBytes from its destination.
 */
#include "OdStreamBuf.h"
#include "OdError.h"
#include "OdaFileModes.h"
#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdStreamBuf, OdRxObject)

OdString OdStreamBuf::fileName() { return OdString(); }
bool OdStreamBuf::isEof() { return tell() >= length(); }
OdUInt64 OdStreamBuf::tell() { throw OdError(eNotApplicable); }
OdUInt64 OdStreamBuf::length() { throw OdError(eNotApplicable); }
void OdStreamBuf::truncate() { throw OdError(eNotApplicable); }
void OdStreamBuf::rewind() { seek(0, kSeekFromStart); }
OdUInt64 OdStreamBuf::seek(OdInt64, SeekType) { throw OdError(eNotApplicable); }

OdUInt8 OdStreamBuf::getByte()
{
  OdUInt8 b = 0;
  getBytes(&b, 1);
  return b;
}

void OdStreamBuf::getBytes(void*, OdUInt32) { throw OdError(eNotApplicable); }
void OdStreamBuf::putByte(OdUInt8 value) { putBytes(&value, 1); }
void OdStreamBuf::putBytes(const void*, OdUInt32) { throw OdError(eNotApplicable); }
OdUInt32 OdStreamBuf::getShareMode() { return Oda::kShareDenyNo; }

void OdStreamBuf::copyDataTo(OdStreamBuf* destination, OdUInt64 sourceStart, OdUInt64 sourceEnd)
{
  if (!destination)
    throw OdError(eInvalidInput);
  if (sourceStart == 0 && sourceEnd == 0) {
    sourceStart = tell();
    sourceEnd = length();
  }
  // The default range is checked as well, so a current position past the end is refused.
  if (sourceEnd < sourceStart || sourceEnd > length())
    throw OdError(eInvalidInput);
  seek(OdInt64(sourceStart), kSeekFromStart);
  // Data moves in blocks of at most 64 KiB: 150000 bytes go as 65536, 65536 and 18928.
  std::vector<char> buf(64 * 1024);
  OdUInt64 left = sourceEnd - sourceStart;
  while (left > 0) {
    const OdUInt32 n = OdUInt32(std::min<OdUInt64>(left, buf.size()));
    getBytes(buf.data(), n);
    destination->putBytes(buf.data(), n);
    left -= n;
  }
}
