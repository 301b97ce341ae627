/*
 * Turns the built-in creation script into a database file: the text is split into statements,
 * these run on a new file through the application's own connection, and the schema upgrade
 * completes it. The application's language prompt and interface language are switched for the
 * build and set back after it. The file gets its real name only when everything before has worked.
 */
#include "DefaultDatabaseBuilder.h"

#include "LanguageTable.h"
#include "LumevoApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

QString CDefaultDatabaseBuilder::CreationScript() {
    QFile file(QStringLiteral(":/database/DefaultDatabase.sql"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QStringList CDefaultDatabaseBuilder::SplitStatements(const QString& script) {
    QStringList statements;
    QString current;
    QChar closing; // the quote or bracket being inside of, null outside
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (!closing.isNull()) {
            current += c;
            // A doubled quote closes the literal and opens it again at once, so 'it''s; so' stays
            // whole and its semicolon ends no statement.
            if (c == closing) closing = QChar();
            continue;
        }
        if (c == u'-' && i + 1 < script.size() && script.at(i + 1) == u'-') {
            // Stops on the line break, which the outer loop then steps over; the one added below
            // keeps the words before and after the comment apart.
            while (i < script.size() && script.at(i) != u'\n')
                ++i;
            current += u'\n';
            continue;
        }
        if (c == u';') {
            if (!current.trimmed().isEmpty()) statements << current.simplified();
            current.clear();
            continue;
        }
        if (c == u'\'')
            closing = u'\'';
        else if (c == u'[')
            closing = u']';
        current += c;
    }
    if (!current.trimmed().isEmpty()) statements << current.simplified();
    return statements;
}

QList<QPair<QString, int>> CDefaultDatabaseBuilder::DatabaseNames() {
    QList<QPair<QString, int>> names;
    QStringList seen;
    for (int index = 0; index < CLanguageTable::Count; ++index) {
        const QString name = CLanguageTable::DefaultDatabaseName(index);
        // Languages that share a database name give one entry: if indexes 0 and 3 had the same
        // name, only the pair with 0 would be kept.
        if (seen.contains(name)) continue;
        seen << name;
        names.append({name, index});
    }
    return names;
}

bool CDefaultDatabaseBuilder::Build(CLumevoApp& app, const QString& target, int language, QString& error) {
    const QStringList statements = SplitStatements(CreationScript());
    // An unreadable script also ends here, before the open database is closed or a file is
    // touched.
    if (statements.isEmpty()) {
        error = QStringLiteral("The creation script is missing.");
        return false;
    }
    // Built under a temporary name and renamed at the end, so a failure never
    // leaves a half-made database under the real name.
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    CDatabase& db = *app.GetDatabase();
    db.Close();
    // Must be in place before the upgrade, which asks for the language when it makes the
    // [Settings] table.
    app.SetDatabaseLanguagePrompt(std::make_unique<CFixedDatabaseLanguage>(language));
    // The placeholder texts in that language, where its strings are installed.
    const int interfaceLanguage = app.GetLanguage();
    app.LoadLanguageResources(language);
    bool ok = false;
    try {
        CDatabase::Create(partial);
        db.Open(partial);
        for (const QString& statement : statements)
            db.ExecuteSQL(statement);
        ok = app.UpgradeDatabaseTables(error);
    } catch (const CDBException& e) {
        error = e.m_strError;
    }
    // The file must be closed before it is renamed or removed. These three steps also run after a
    // CDBException, so the application gets its interface language back either way.
    db.Close();
    app.SetDatabaseLanguagePrompt(nullptr);
    app.LoadLanguageResources(interfaceLanguage);
    if (ok) {
        std::error_code failure;
        // Replaces an existing target, which QFile::rename would refuse to do.
        std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                                QFile::encodeName(target).toStdString(), failure);
        ok = !failure;
        if (!ok)
            error = QStringLiteral("%1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(failure.message()));
    }
    if (!ok) QFile::remove(partial);
    return ok;
}
