/*
 * Checks, through the shared instance, which version numbers are reported for the Office and
 * database components, and that a versioned ProgID counts as registered only when it carries the
 * reported version.
 */
#include "InstalledComponents.h"

#include <gtest/gtest.h>

TEST(InstalledComponentsTest, EngineStandsInForAccessWordAndOutlook) {
    const auto& c = CInstalledComponents::Instance();
    EXPECT_EQ(c.Value(CInstalledComponents::Access), 16);
    EXPECT_EQ(c.Value(CInstalledComponents::Word), 16);
    EXPECT_EQ(c.Value(CInstalledComponents::JetOleDb40), 4);
    EXPECT_EQ(c.Value(CInstalledComponents::JetOleDb35), 0);
    EXPECT_EQ(c.Value(CInstalledComponents::Outlook), 16);
    EXPECT_EQ(c.Value(CInstalledComponents::Excel), 0);
    // Compared with the bitness entry rather than a constant, so the test fixes no bitness itself.
    EXPECT_EQ(c.Value(CInstalledComponents::AccdbDriver), c.Value(CInstalledComponents::WindowsBitness));
    EXPECT_TRUE(CInstalledComponents::IsProgIdRegistered(QStringLiteral("Access.Application.16")));
    EXPECT_FALSE(CInstalledComponents::IsProgIdRegistered(QStringLiteral("Access.Application.15")));
    EXPECT_TRUE(CInstalledComponents::IsProgIdRegistered(QStringLiteral("Outlook.Application")));
}
