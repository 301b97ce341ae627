// The CPU time of whole starts of the program, each ending once its main window
// is up (TESSARY_QUIT_WHEN_SHOWN), against a bare Qt main window started the
// same way: a first start on an empty data folder, a start on the default
// database and one on a database of 200 years of weekly talks.
//
//   bench_startup [starts [program]]   (30 starts of the built program unless given;
//                                       QT_QPA_PLATFORM is set to offscreen)
#include "BenchTalks.h"
#include "Database.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kYears = 200;

int RunBareWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return QApplication::exec();
}

// One run's folders: its data, its settings and its single-instance lock.
struct Scenario {
    const char* name;
    QString root;
    bool fresh = false;
    std::vector<double> seconds;

    void prepareSettings() const {
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        // No tip of the day: its modal dialog would hold the start.
        QSettings(QDir(root).filePath(QStringLiteral("config/Lumevo/Tessary.conf")), QSettings::IniFormat)
            .setValue(QStringLiteral("Tip/StartUp"), 1);
    }
    void useEnvironment() const {
        const QByteArray folder = root.toUtf8();
        qputenv("TESSARY_APPDATA_DIR", folder + "/data");
        qputenv("TESSARY_CONFIG_DIR", folder + "/config");
        qputenv("TESSARY_INSTANCE_DIR", folder + "/run");
        qputenv("XDG_CONFIG_HOME", folder + "/config");
    }
};

// The CPU seconds (user and system) of one process to its end; negative when it failed.
double RunProcess(const QByteArray& program, const std::vector<QByteArray>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QString FindDatabase(const QString& folder) {
    QDirIterator it(folder, {QStringLiteral("*.mdb"), QStringLiteral("*.accdb")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0) return RunBareWindow(argc, argv);
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TESSARY_QUIT_WHEN_SHOWN", "1");
    QCoreApplication application(argc, argv);
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    // Another build of the program beside this one, for a before-and-after comparison.
    const QByteArray program = argc > 2 ? QByteArray(argv[2]) : QByteArray(TESSARY_EXECUTABLE);

    QTemporaryDir scratch;
    std::vector<Scenario> scenarios = {{"bare window", scratch.filePath(QStringLiteral("bare"))},
                                       {"first start", scratch.filePath(QStringLiteral("first")), true},
                                       {"default database", scratch.filePath(QStringLiteral("default"))},
                                       {"200-year database", scratch.filePath(QStringLiteral("years"))}};
    // The databases the later starts open: made by a first start, the last one filled.
    for (size_t i = 2; i < scenarios.size(); ++i) {
        scenarios[i].prepareSettings();
        scenarios[i].useEnvironment();
        if (RunProcess(program, {}) < 0) qFatal("The program's first start failed.");
    }
    {
        const QString path = FindDatabase(scenarios[3].root + QStringLiteral("/data"));
        if (path.isEmpty()) qFatal("The first start made no database.");
        CDatabase db;
        db.Open(path);
        const BenchTalkCounts counts = InsertWeeklyTalks(db, QDate(1824, 6, 6), kYears, true);
        db.Close();
        std::printf("200-year database: %d home talks, %d away talks\n", counts.homeTalks, counts.awayTalks);
    }

    // Round by round, so that a busy moment of the machine touches every kind alike.
    for (int round = 0; round < starts; ++round) {
        for (Scenario& scenario : scenarios) {
            if (scenario.fresh) scenario.prepareSettings();
            scenario.useEnvironment();
            const bool bare = &scenario == &scenarios.front();
            const double seconds = bare ? RunProcess(self, {"--bare"}) : RunProcess(program, {});
            if (seconds < 0) qFatal("A start of %s failed.", scenario.name);
            scenario.seconds.push_back(seconds);
        }
    }

    const Scenario& bare = scenarios.front();
    const double bareFastest = *std::min_element(bare.seconds.begin(), bare.seconds.end());
    const double bareMedian = Median(bare.seconds);
    std::printf("%-20s %10s %10s %16s\n", "CPU per start", "fastest", "median", "ratio (f / m)");
    for (const Scenario& scenario : scenarios) {
        const double fastest = *std::min_element(scenario.seconds.begin(), scenario.seconds.end());
        const double median = Median(scenario.seconds);
        std::printf("%-20s %8.1fms %8.1fms %7.2f / %5.2f\n", scenario.name, fastest * 1e3, median * 1e3,
                    fastest / bareFastest, median / bareMedian);
    }
    return 0;
}
