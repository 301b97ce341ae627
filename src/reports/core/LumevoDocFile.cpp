#include "LumevoDoc.h"

#include "Archive.h"
#include "LumevoApp.h"
#include "RecentFileList.h"
#include "ReportTypes.h"
#include "Services.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <new>

namespace {
constexpr int ReportFileFilter = 330950;
constexpr int SaveAsCaption = 330951;
constexpr int AskToSave = 330953;
constexpr int FailedToRead = 330954;
constexpr int FailedToWrite = 330955;

// A first value below this is no version but the type of a file without one.
constexpr qint32 FirstVersionNumber = 100;
constexpr int HighestTypeNumber = 8;
// The object schemas a report file is read with, in turn.
constexpr quint32 LegacyFirstSchema = 0;
constexpr quint32 LegacySecondSchema = 2;
const QString ReportFileSuffix = QStringLiteral("zvd");

CArchiveException NoPayloadException(int type) {
    return CArchiveException(CArchiveException::badFormat,
                             QStringLiteral("Reports of type %1 cannot be kept in a file.").arg(type));
}
} // namespace

void CLumevoDoc::Serialize(CArchive& ar) {
    WaitCursor wait;
    if (ar.IsStoring()) {
        ar.WriteDword(CurrentVersion);
        ar.WriteDword(quint32(m_type));
    } else {
        const qint32 first = ar.ReadInt32();
        if (first >= FirstVersionNumber) {
            // A newer file is read with the layout of this version.
            m_version = std::min(first, qint32(CurrentVersion));
            m_type = ar.ReadInt32();
        } else {
            m_version = FirstVersionNumber;
            m_type = first;
        }
    }
    if (m_type >= 0 && m_type <= HighestTypeNumber) {
        const CReportTypeInfo* info = m_types.Find(m_type);
        if (!info || !info->serialize) throw NoPayloadException(m_type);
        info->serialize(*this, ar);
    } else if (ar.IsLoading() && !ar.AtEnd()) {
        // An unknown type is an empty report only when nothing follows it; more is another kind of file.
        throw CArchiveException(CArchiveException::badFormat, QStringLiteral("This is no report file."));
    }
    // Fixed once the whole file was read; a save fixes the contents once the file is in place.
    if (ar.IsLoading()) m_live = false;
}

bool CLumevoDoc::OnOpenDocument(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    DeleteContents();
    bool read = false;
    if (file.open(QIODevice::ReadOnly)) {
        // Older custom reports hold their commands in the legacy schema: one more attempt
        // with it before the error is shown.
        for (const quint32 schema : {LegacyFirstSchema, LegacySecondSchema}) {
            if (!file.seek(0)) break;
            DeleteContents();
            try {
                CArchive ar(&file, CArchive::load);
                ar.SetObjectSchema(schema);
                Serialize(ar);
                read = true;
                break;
            } catch (const CArchiveException&) {
            } catch (const std::bad_alloc&) {
            }
        }
    }
    if (!read) {
        DeleteContents();
        CServices::message(m_app.LoadString(FailedToRead).arg(shown), MsgIcon::Error, MsgButtons::Ok,
                           FailedToRead);
        return false;
    }
    SetPathName(path);
    m_modified = false;
    return true;
}

bool CLumevoDoc::OnSaveDocument(const QString& path) {
    QSaveFile file(path);
    QString error;
    if (file.open(QIODevice::WriteOnly)) {
        try {
            CArchive ar(&file, CArchive::store);
            Serialize(ar);
            if (!file.commit()) error = file.errorString();
        } catch (const CArchiveException& e) {
            file.cancelWriting();
            error = e.GetErrorMessage();
        }
    } else {
        error = file.errorString();
    }
    if (!error.isEmpty()) {
        CServices::message(m_app.LoadString(FailedToWrite).arg(QDir::toNativeSeparators(path), error),
                           MsgIcon::Error, MsgButtons::Ok, FailedToWrite);
        return false;
    }
    m_live = false;
    m_modified = false;
    SetPathName(path);
    return true;
}

bool CLumevoDoc::DoSave(const QString& path) {
    QString target = path;
    if (target.isEmpty()) {
        QString proposed = m_pathName;
        if (proposed.isEmpty()) {
            // The report name as the file's name, without what a file name may not hold.
            QString name = m_reportName;
            name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
            proposed = name + QLatin1Char('.') + ReportFileSuffix;
        }
        target = CServices::fileDialog().getSaveFileName(m_app.LoadString(SaveAsCaption), proposed,
                                                         m_app.LoadString(ReportFileFilter));
        if (target.isEmpty()) return false;
        if (QFileInfo(target).suffix().isEmpty()) target += QLatin1Char('.') + ReportFileSuffix;
    }
    return OnSaveDocument(target);
}

bool CLumevoDoc::DoFileSave() {
    // A file that has gone or cannot be written is saved under a name asked for anew.
    const QFileInfo file(m_pathName);
    if (m_pathName.isEmpty() || (file.exists() && !file.isWritable())) return DoSave(QString());
    return DoSave(m_pathName);
}

bool CLumevoDoc::SaveModified() {
    if (!m_modified) return true;
    const QString name = m_pathName.isEmpty() ? m_title : QFileInfo(m_pathName).fileName();
    switch (CServices::message(m_app.LoadString(AskToSave).arg(name), MsgIcon::Question,
                               MsgButtons::YesNoCancel, AskToSave)) {
    case IDCANCEL:
        return false;
    case IDNO:
        return true;
    default:
        return OnUpdateFileSave() ? DoFileSave() : true;
    }
}

void CLumevoDoc::SetPathName(const QString& path) {
    m_pathName = QFileInfo(path).absoluteFilePath();
    m_app.GetRecentFileList().Add(m_pathName);
    SetTitle(QFileInfo(m_pathName).fileName());
}
