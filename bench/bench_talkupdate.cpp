// The talk-title update with a file of 20,000 talks: reading the file and placing
// its talks in the dialog's list, and that followed by showing the dialog.
#include "DateFormatter.h"
#include "TalkUpdateFile.h"
#include "UpdatePublicTalksDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

namespace {

// The machine may be busy: the fastest repetition is the figure to compare.
double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

constexpr int kTalks = 20000;

struct Fixture {
    QTemporaryDir dir;
    QString path;

    Fixture() {
        // Settings of this run only, never the user's.
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(QSettings::NativeFormat, scope, dir.path());
            QSettings::setPath(QSettings::IniFormat, scope, dir.path());
        }
        // Ten updates of talks in a scattered order, with repeated numbers and gaps.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TalkOutlines UpdatesCount=\"10\">";
        for (int u = 0; u < 10; ++u) {
            xml += "<Update Index=\"" + QByteArray::number(u + 1) + "\">";
            for (int i = u * kTalks / 10; i < (u + 1) * kTalks / 10; ++i) {
                const int number = int(qint64(i) * 7919 % (kTalks * 3 / 4)) + 1;
                xml += "<Talk Number=\"" + QByteArray::number(number) + "\" Type=\"" +
                       QByteArray::number(i % 3) + "\" Date=\"" + QByteArray::number(2000 + i % 25) + "-0" +
                       QByteArray::number(i % 9 + 1) + "-01\" HasDigitalMedia=\"" +
                       QByteArray::number(i % 2) + "\">Theme of talk " + QByteArray::number(i) +
                       ": what the Scriptures say</Talk>";
            }
            xml += "</Update>";
        }
        xml += "</TalkOutlines>\n";
        path = QDir(dir.path()).filePath(QStringLiteral("TalkUpdate_English.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
            qFatal("The update file cannot be written.");
    }

    // The talks as the dialog reads them from the downloaded file.
    QList<TalkUpdateEntry> Read() const {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        if (document.LoadFile(QFile::encodeName(path).constData()) != tinyxml2::XML_SUCCESS)
            qFatal("The update file does not parse.");
        const QLocale locale = QLocale::system();
        QList<TalkUpdateEntry> talks;
        int count = 0;
        CTalkUpdateFile::Read(
            document, 0,
            [&locale](const QString& text) { return CDateFormatter::ParseDateText(text, locale); },
            [&talks](const TalkUpdateEntry& entry) { talks << entry; }, count);
        if (talks.size() != kTalks) qFatal("The update file lost talks.");
        return talks;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReadAndPlaceTalks(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        CUpdatePublicTalksDlg dialog;
        dialog.AddNewTalkItems(f.Read());
        benchmark::DoNotOptimize(dialog.GetOfferedTalks().size());
    }
}
BENCHMARK(BM_ReadAndPlaceTalks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", fastest);

// The same, until the dialog with its list has been shown.
void BM_ReadPlaceAndShow(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        CUpdatePublicTalksDlg dialog;
        dialog.AddNewTalkItems(f.Read());
        dialog.show();
        QApplication::processEvents();
        dialog.hide();
    }
}
BENCHMARK(BM_ReadPlaceAndShow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumevo"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
