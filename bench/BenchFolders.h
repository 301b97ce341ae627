#pragma once

#include "Clock.h"
#include "LocalTimeZone.h"
#include "Services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>
#include <QString>

#include <benchmark/benchmark.h>
#include <memory>

// Points the settings, the program's folders and the clock at this run's scratch folder,
// so that a benchmark never reads or writes the user's.
inline void UseScratchFolders(const QString& root, const QDateTime& now) {
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(QSettings::NativeFormat, scope, root);
        QSettings::setPath(QSettings::IniFormat, scope, root);
    }
    for (const char* variable :
         {"TESSARY_APPDATA_DIR", "TESSARY_PROGRAM_DIR", "TESSARY_COMMON_DIR", "TESSARY_CONFIG_DIR"})
        qputenv(variable, root.toUtf8());
    CServices::setClock(std::make_unique<FixedClock>(now));
}

// Runs the benchmarks inside an application object named as the program's.
inline int RunBenchmarks(int argc, char** argv) {
    // As the program does at start.
    PinLocalTimeZone();
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessary"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
