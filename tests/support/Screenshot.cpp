/*
 * Renders a widget into an image file in the screenshot folder, so that a test can leave a picture
 * behind.
 */
#include "Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

QString ScreenshotPath(const QString& name) {
    const QDir folder(QStringLiteral(TESSARY_SCREENSHOT_DIR));
    EXPECT_TRUE(folder.mkpath(QStringLiteral("."))) << folder.path().toStdString();
    return folder.filePath(name);
}

void SaveScreenshot(QWidget& widget, const QString& name) {
    if (!widget.isVisible()) widget.show();
    // Handles the pending show and layout events first, so that the grab sees the widget as laid
    // out.
    QApplication::processEvents();
    const QImage shot = widget.grab().toImage();
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    EXPECT_TRUE(shot.save(ScreenshotPath(name))) << name.toStdString();
}
