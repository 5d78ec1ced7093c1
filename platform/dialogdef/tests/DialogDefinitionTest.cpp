// Without dialog-definition dialogs every call refuses and hands out nothing: no handle, no
// text, no size that an add-on could take for a dialog that is there.
#include "DialogDefinition.h"

#include <gtest/gtest.h>

TEST(DialogDefinition, EveryCallRefusesAndHandsOutNothing)
{
  std::intptr_t handle = 77;
  EXPECT_EQ(dlg_initialize(), kDialogDefinitionRefused);
  EXPECT_EQ(dlg_load_dialog(u"door.dlg", &handle), kDialogDefinitionRefused);
  EXPECT_EQ(handle, 0);
  handle = 77;
  EXPECT_EQ(dlg_new_dialogW(u"door", 1, 0, &handle), kDialogDefinitionRefused);
  EXPECT_EQ(handle, 0);
  handle = 77;
  EXPECT_EQ(dlg_new_positioned_dialogA("door", 1, 0, -1, -1, &handle), kDialogDefinitionRefused);
  EXPECT_EQ(handle, 0);
  int status = 5;
  EXPECT_EQ(dlg_start_dialog(1, &status), kDialogDefinitionRefused);
  EXPECT_EQ(status, 0);

  char16_t text[8] = u"stale";
  EXPECT_EQ(dlg_get_tile(1, u"width", text, 8), kDialogDefinitionRefused);
  EXPECT_EQ(text[0], u'\0');
  text[0] = u'x';
  EXPECT_EQ(dlg_get_tile_key(1, text, 8), kDialogDefinitionRefused);
  EXPECT_EQ(text[0], u'\0');
  short width = 3, height = 4;
  EXPECT_EQ(dlg_dimensions_tile(1, u"image", &width, &height), kDialogDefinitionRefused);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);

  // Null out-pointers and a zero-sized buffer are safe.
  EXPECT_EQ(dlg_new_dialogA("door", 1, 0, nullptr), kDialogDefinitionRefused);
  EXPECT_EQ(dlg_get_attr(1, u"k", u"label", nullptr, 8), kDialogDefinitionRefused);
  EXPECT_EQ(dlg_get_list_string(1, u"k", text, 0, 0), kDialogDefinitionRefused);
  EXPECT_EQ(dlg_done_positioned_dialog(1, 1, nullptr, nullptr), kDialogDefinitionRefused);
  EXPECT_EQ(dlg_term_dialog(), kDialogDefinitionRefused);
}
