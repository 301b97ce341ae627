// Writes the default databases of every language into a folder, at build time:
// "<Name>.mdb" and "<Name>.accdb", then a stamp file the build depends on.
#include "DefaultDatabaseBuilder.h"
#include "LumevoApp.h"
#include "Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Messages go to the build log; nobody is there to answer.
class ConsoleMessageBox : public IMessageBoxService {
public:
    int show(const MessageRequest& request) override {
        std::fprintf(stderr, "%s\n", qUtf8Printable(request.text));
        return IDOK;
    }
};

int fail(const QString& text) {
    std::fprintf(stderr, "makedb: %s\n", qUtf8Printable(text));
    return 1;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) return fail(QStringLiteral("usage: makedb <output folder> <stamp file>"));
    const QDir output(arguments.at(1));
    if (!QDir().mkpath(output.path())) return fail(QStringLiteral("cannot create ") + output.path());

    // The builder runs the program's own upgrade: keep it away from the user's
    // settings and data folder, and let it find strings in the program folder.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return fail(QStringLiteral("no temporary folder"));
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(QSettings::NativeFormat, scope, scratch.path());
        QSettings::setPath(QSettings::IniFormat, scope, scratch.path());
    }
    qputenv("TESSARY_APPDATA_DIR", scratch.path().toUtf8());
    qputenv("TESSARY_CONFIG_DIR", scratch.path().toUtf8());
    qputenv("TESSARY_PROGRAM_DIR", QFileInfo(output.absolutePath()).path().toUtf8());
    CServices::setMessageBox(std::make_unique<ConsoleMessageBox>());

    CLumevoApp app;
    for (const auto& [name, language] : CDefaultDatabaseBuilder::DatabaseNames()) {
        for (const char* extension : {".mdb", ".accdb"}) {
            const QString target = output.filePath(name + QLatin1String(extension));
            QString error;
            if (!CDefaultDatabaseBuilder::Build(app, target, language, error))
                return fail(QStringLiteral("%1: %2").arg(target, error));
        }
    }
    QFile stamp(arguments.at(2));
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("cannot write the stamp"));
    return 0;
}
