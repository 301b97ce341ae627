#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Offscreen, unless a real display is asked for (the screenshots under Xvfb).
    const QByteArray platform = qgetenv("TESSARY_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
