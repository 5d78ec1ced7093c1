/*
 * Checks how a registration mode is picked from the program's arguments and that running with no
 * mode chosen succeeds. A table pairs whole argument lists with the expected mode, and the second
 * test passes NoRegistration straight to RunRegistration and expects 0.
 */
#include "CFxCOMModule.h"

#include <gtest/gtest.h>

namespace {

TEST(CFxCOMModule, RegistrationSwitchesAreWholeLeadingArguments)
{
    // Either prefix and any of the letter cases listed match, but the word must be complete:
    // "/RegServerX" and "/Reg" both give NoRegistration, as does "RegServer" without a prefix.
    const struct { QStringList args; CFxCOMModule::RegistrationSwitch which; } cases[] = {
        { { "vexil", "/regserver" }, CFxCOMModule::RegServer },
        { { "vexil", "-RegServer", "more" }, CFxCOMModule::RegServer },
        { { "vexil", "/UNREGSERVER" }, CFxCOMModule::UnregServer },
        { { "vexil", "-UnregServerPerUser" }, CFxCOMModule::UnregServerPerUser },
        { { "vexil", "/RegServerPerUser" }, CFxCOMModule::RegServerPerUser },
        { { "vexil", "/RegServerX" }, CFxCOMModule::NoRegistration },
        { { "vexil", "/Reg" }, CFxCOMModule::NoRegistration },
        { { "vexil", "RegServer" }, CFxCOMModule::NoRegistration },
        // A drawing whose name holds a registration word changes nothing.
        { { "vexil", "plan -UnregServer .dxf" }, CFxCOMModule::NoRegistration },
        { { "vexil", "plan.dxf", "-UnregServer" }, CFxCOMModule::NoRegistration },
        { { "vexil" }, CFxCOMModule::NoRegistration },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFxCOMModule::FindRegistrationSwitch(c.args), c.which) << c.args.join(' ').toStdString();
}

TEST(CFxCOMModule, NoSwitchDoesNothing)
{
    EXPECT_EQ(CFxCOMModule::RunRegistration(CFxCOMModule::NoRegistration, QString()), 0);
}

} // namespace
