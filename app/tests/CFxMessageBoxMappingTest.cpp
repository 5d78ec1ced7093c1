/*
 * Checks the translation between Windows message box numbers and Qt's buttons and icons in both
 * directions, each from a table of cases. One table goes from a type to the layout of the box, the
 * other from the pressed button back to the Windows identifier.
 */
#include <gtest/gtest.h>

#include "CFxMessageBoxMapping.h"

using B = QMessageBox;

TEST(CFxMessageBoxMapping, TypeGivesButtonsDefaultAndIcon)
{
  struct Case { unsigned type; B::StandardButtons buttons; B::StandardButton def; B::Icon icon; };
  // The low hex digit picks the button set and the next one the icon: 0x23 is set 3, Yes, No and
  // Cancel, with icon 2, the question mark.
  const Case cases[] = {
    { 0x00, B::Ok, B::Ok, B::NoIcon },
    { 0x01, B::Ok | B::Cancel, B::Ok, B::NoIcon },
    { 0x12, B::Abort | B::Retry | B::Ignore, B::Retry, B::Critical },
    { 0x23, B::Yes | B::No | B::Cancel, B::Yes, B::Question },
    { 0x24, B::Yes | B::No, B::Yes, B::Question },
    { 0x39, B::Save | B::Discard | B::Cancel, B::Save, B::Warning },
    { 0x45, B::Retry | B::Cancel, B::Retry, B::Information },  // as the command line offers it
    { 0x06, B::Ok, B::NoButton, B::NoIcon },  // sets without buttons of their own: OK alone
    { 0x0A, B::Ok, B::NoButton, B::NoIcon },
    { 0x5F, B::Ok, B::NoButton, B::NoIcon },
    { 0xF0, B::Ok, B::Ok, B::NoIcon },
    { 0x124, B::Yes | B::No, B::Yes, B::Question }, // higher bits are ignored
  };
  for (const Case& c : cases) {
    const auto layout = CFxMessageBoxMapping::FromType(c.type);
    EXPECT_EQ(layout.buttons, c.buttons) << std::hex << c.type;
    EXPECT_EQ(layout.defaultButton, c.def) << std::hex << c.type;
    EXPECT_EQ(layout.icon, c.icon) << std::hex << c.type;
  }
}

TEST(CFxMessageBoxMapping, PressedButtonGivesTheWindowsIdentifier)
{
  // Save shares 6 with Yes and Discard shares 7 with No; Close, no button and the unknown -1 all
  // end as 1, the identifier of OK.
  const std::pair<int, int> cases[] = {
    { B::Ok, 1 }, { B::Cancel, 2 }, { B::Abort, 3 }, { B::Retry, 4 }, { B::Ignore, 5 },
    { B::Yes, 6 }, { B::Save, 6 }, { B::No, 7 }, { B::Discard, 7 }, { B::Close, 1 },
    { B::NoButton, 1 }, { -1, 1 },
  };
  for (const auto& [button, id] : cases)
    EXPECT_EQ(CFxMessageBoxMapping::ResultOf(button), id) << button;
}
