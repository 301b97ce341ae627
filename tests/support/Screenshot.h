#pragma once
#include <QString>

class QWidget;

// Pictures the tests leave for people to look at, in the build's "screenshots" folder.

// The path of name in that folder, which is made when missing.
QString ScreenshotPath(const QString& name);
// Shows the widget when hidden, lets it paint, and saves what it draws as name.
void SaveScreenshot(QWidget& widget, const QString& name);
