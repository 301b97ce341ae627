/*
 * Checks that CSystemTrayIcon asks for its picture on the first balloon rather than in the
 * constructor, and not at all where the desktop has no tray.
 */
#include "SystemTrayIcon.h"

#include <QIcon>
#include <QPixmap>
#include <gtest/gtest.h>

TEST(SystemTrayIconTest, ThePictureIsDrawnOnlyWhenTheIconShows) {
    int drawn = 0;
    CSystemTrayIcon tray([&drawn] {
        ++drawn;
        QPixmap picture(16, 16);
        picture.fill(Qt::blue);
        return QIcon(picture);
    });
    EXPECT_EQ(drawn, 0);
    tray.ShowBalloon(QStringLiteral("Title"), QStringLiteral("Text"), QStringLiteral("Tip"));
    // Where the desktop has no tray, the icon never shows.
    EXPECT_EQ(drawn, tray.IsAvailable() ? 1 : 0);
    EXPECT_EQ(tray.IsShown(), tray.IsAvailable());
    tray.Remove();
    tray.ShowBalloon(QStringLiteral("Title"), QStringLiteral("Text"), QStringLiteral("Tip"));
    // Showing the icon again after Remove must reuse the first picture, so the count cannot reach
    // two.
    EXPECT_LE(drawn, 1);
    tray.Remove();
}
