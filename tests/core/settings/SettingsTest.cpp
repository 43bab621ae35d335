#include "settings/Settings.h"

#include <gtest/gtest.h>

using namespace settings;

TEST(WindowSizeFile, ReadsTruncatedWidthAndHeight)
{
    const auto size = readWindowSizeText(QStringLiteral("800.9\r\n600\r\n"));
    EXPECT_EQ(size.width, 800);
    EXPECT_EQ(size.height, 600);
    EXPECT_EQ(readWindowSizeText(QStringLiteral("640")).height, 0);
}
