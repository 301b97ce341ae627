/*
 * Holds the application's text helpers: splitting delimited lines, clipboard access, loading XML,
 * reading the script editor and rounding. They work independently of one another. Where the
 * clipboard or the script editor is absent, they give an empty result or do nothing instead of
 * failing.
 */
#include "LumevoApp.h"
#include "Services.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <tinyxml2.h>

// A negative fieldCount takes as many fields as the line has, and 0 succeeds with an empty list.
// "a;;c" with 3 gives "a", " ", "c"; "a;b;c" with 2 fails at the last field because a delimiter is
// left over. After a failure, fields still holds the ones split off before it.
bool CLumevoApp::SplitFields(const QString& line, int fieldCount, QStringList& fields, QChar delimiter) {
    fields.clear();
    if (fieldCount < 0) fieldCount = static_cast<int>(line.count(delimiter)) + 1;
    if (fieldCount == 0) return true;

    qsizetype position = 0;
    for (int number = 1; number <= fieldCount; ++number) {
        QString field;
        if (number < fieldCount) {
            const qsizetype next = position < line.size() ? line.indexOf(delimiter, position) : -1;
            if (next < 0) return false;
            field = line.mid(position, next - position);
            position = next + 1;
        } else {
            if (line.indexOf(delimiter, position) >= 0) return false; // more fields than expected
            field = line.mid(position);
        }
        // An empty field is stored as one blank, the program's empty text.
        fields.push_back(field.isEmpty() ? QStringLiteral(" ") : field);
    }
    return true;
}

void CLumevoApp::CopyTextToClipboard(const QString& text) {
    // Qt's clipboard needs a QGuiApplication, so a run with only a core application stops here.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

QString CLumevoApp::GetClipboardText() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return {};
    // The clipboard's text ends at its first null character.
    QString text = clipboard->text();
    const qsizetype end = text.indexOf(QChar(u'\0'));
    if (end >= 0) text.truncate(end);
    return text;
}

bool CLumevoApp::LoadXmlFile(const QString& path, tinyxml2::XMLDocument& document) {
    const auto report = [&path](int error) {
        CServices::message(CStringTable::Format(QStringLiteral("Error: %s (%s - %d)"),
                                                {path, qt_error_string(error), error}),
                           MsgIcon::Information);
    };
    // Cleared so that an older error code is not reported as this call's.
    errno = 0;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        report(errno);
        return false;
    }
    // A parse error is not a failure here: it stays in the document for the caller.
    document.LoadFile(file);
    errno = 0;
    // LoadFile leaves a FILE* it was given open, so it is closed here. If closing fails the result
    // is false, although the document may already be filled.
    if (std::fclose(file) != 0) {
        report(errno);
        return false;
    }
    return true;
}

QString CLumevoApp::GetCurrentScriptText() const {
    return m_scriptEditor ? m_scriptEditor->GetEditorScriptText() : QString();
}

void CLumevoApp::GetScriptVariableNames(QStringList& names) const {
    if (m_scriptEditor) m_scriptEditor->GetEditorVariableNames(names);
}

// For example 1234.5678 with 2 decimals becomes 123456.78, then 123457, then 1234.57. Zero or
// negative decimals round to a whole number.
double RoundToDecimals(double value, int decimals) {
    const double factor = decimals > 0 ? std::pow(10.0, decimals) : 1.0;
    // std::round rounds halves away from zero.
    return std::round(value * factor) / factor;
}
