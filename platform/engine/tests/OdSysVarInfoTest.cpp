// The value mapping of a variable that names an entry of a dictionary: id to name, name to id,
// and the values it refuses without changing them.
#include <gtest/gtest.h>

#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdSysVarInfo.h"

// The last argument of the mapping gives the direction: 0 turns an id into its name, 1 turns a
// name into its id. The result replaces the input in the same buffer, along with its type.
TEST(OdSysVarInfoTest, DictionaryEntriesMapBetweenIdAndName)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize();
  const OdDbObjectId layouts = db->getLayoutDictionaryId(true);
  OdSmartPtr<OdDbDictionary> dictionary = OdDbDictionary::cast(layouts.openObject().get());
  ASSERT_FALSE(dictionary.isNull());
  const OdDbObjectId sheet = dictionary->getAt(OdString(u"Layout1"));
  ASSERT_FALSE(sheet.isNull());

  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtEntName);
  value->setObjectId(sheet);
  map_type_DICT_ITEM_ID(layouts, value.get(), 0);
  EXPECT_EQ(value->restype(), int(OdResBuf::kRtString));
  EXPECT_EQ(value->getString(), OdString(u"Layout1"));
  // Starts from the name the previous call left in the buffer, so the two calls together make a
  // round trip.
  map_type_DICT_ITEM_ID(layouts, value.get(), 1);
  EXPECT_EQ(value->getObjectId(), sheet);

  // What is no entry's id reads as no name.
  OdResBufPtr number = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(3));
  map_type_DICT_ITEM_ID(layouts, number.get(), 0);
  EXPECT_EQ(number->getString(), OdString());

  struct Refusal
  {
    const char* name;
    OdDbObjectId dictionary;
    OdResBufPtr value;
    OdResult expected;
  };
  // The last row passes the id of a layout where a dictionary's id belongs. Its name would be
  // found in the real dictionary, so the code tells a wrong container from a missing entry.
  const Refusal refusals[] = {
      {"unknown name", layouts, OdResBuf::newRb(OdResBuf::kRtString, OdString(u"Nowhere")), eKeyNotFound},
      {"a number for a name", layouts, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1)), eKeyNotFound},
      {"no dictionary", sheet, OdResBuf::newRb(OdResBuf::kRtString, OdString(u"Layout1")), eNotApplicable},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // Taken before the call, because the mapping works in place: a refusal must not leave the
    // buffer with a converted type.
    const int type = r.value->restype();
    try {
      map_type_DICT_ITEM_ID(r.dictionary, r.value.get(), 1);
      ADD_FAILURE() << "accepted";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), r.expected);
    }
    EXPECT_EQ(r.value->restype(), type);
  }
  // A missing value is reported as an error even when reading, unlike the number above, which
  // gives an empty name.
  try {
    map_type_DICT_ITEM_ID(layouts, nullptr, 0);
    ADD_FAILURE() << "accepted no value";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
}
