/*
 * Builds the popup that lists a speaker's coming and past talks from the database.
 * BuildSpeakerAssignmentsMenu lays out the skeleton with LoadAssignmentsMenu, then makes a query
 * for each submenu, replaces its placeholder by one item per row, and puts a disabled line there
 * when no row came. The functions keep no state between calls, but they agree on the positions of
 * the entries: 0 for create, 2 for future and 3 for past. An entry added to the skeleton must
 * therefore be carried into the builder and the icon code as well.
 */
#include "SpeakerAssignmentsMenu.h"

#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "UiText.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
constexpr int kTalkLineId = 1690;
constexpr int kTalkLineWithCongregationId = 1691;
constexpr int kNoFutureId = 1692;
constexpr int kNoPastId = 1693;
const QString kPlaceholder = QStringLiteral("_POPUP_");

QAction* AddPlaceholder(QMenu* submenu, int id) {
    QAction* action = submenu->addAction(kPlaceholder);
    action->setData(id);
    return action;
}

// When the query finds no rows, the placeholder is already gone, so the disabled line becomes the
// submenu's only entry. It gets firstId, the id the first row would have had.
void FillOrMarkEmpty(QMenu* submenu, const QString& sql, int firstId, bool local, int emptyTextId) {
    if (FillSpeakerAssignmentsSubmenu(submenu, sql, firstId, local)) return;
    MarkAssignmentsSubmenuEmpty(submenu, firstId, emptyTextId);
}

QPixmap Canvas() {
    QPixmap pixmap(16, 16);
    // A new QPixmap starts with undefined pixels; without this fill the area round the shapes
    // could show garbage.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon CalendarIcon() {
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 13, 12);
    // Painted after the white box so that the red strip covers its top, pixel rows 3 to 5. The
    // number is centred in the rows below, from 6 on.
    painter.fillRect(2, 3, 12, 3, QColor(200, 40, 40));
    QFont font = painter.font();
    font.setPixelSize(8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(1, 6, 14, 8), Qt::AlignCenter, QStringLiteral("31"));
    return QIcon(pixmap);
}

QIcon ArrowIcon(const QColor& colour, bool down) {
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (down) {
        // Curving down to the right.
        path.moveTo(2, 4);
        path.quadTo(10, 2, 11, 9);
        path.lineTo(8, 9);
        path.lineTo(12, 14);
        path.lineTo(15, 9);
        path.lineTo(13, 9);
        path.quadTo(12, 0, 2, 2);
        path.closeSubpath();
    } else {
        // Pointing back, to the left.
        path.moveTo(1, 8);
        path.lineTo(7, 3);
        path.lineTo(7, 6);
        path.lineTo(15, 6);
        path.lineTo(15, 10);
        path.lineTo(7, 10);
        path.lineTo(7, 13);
        path.closeSubpath();
    }
    // darker(150) divides the brightness by 1.5, so a fill whose strongest channel is 240 gets an
    // outline of 160.
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawPath(path);
    return QIcon(pixmap);
}
} // namespace

QString MakeSpeakerAssignmentsQuery(const QString& speaker, const QString& congregation, bool bLocal,
                                    bool bPast) {
    // The sort direction goes with the comparison: past talks run backwards from now and coming
    // ones forwards, so "top 20" keeps the talks nearest to today. With the directions swapped it
    // would keep the farthest ones.
    const QString comparison = bPast ? QStringLiteral("<") : QStringLiteral(">");
    const QString direction = bPast ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const QString name = CLumevoApp::MakeSqlText(speaker);
    const QString cong = CLumevoApp::MakeSqlText(congregation);
    // One arg call with four texts fills the markers in a single pass, so a "%1" inside a name
    // stays as typed. Chained calls would replace it too.
    const QString home =
        QStringLiteral(
            "SELECT top 20 [Home Talks].[Last Given], [Home Talks].Speaker, [Home Talks].Congregation, "
            "[Home Talks].[Talk Number], [Public Talk Titles].Theme FROM [Home Talks] INNER JOIN "
            "[Public Talk Titles] ON [Home Talks].[Talk Number] = [Public Talk Titles].[Talk Number] "
            "WHERE ((([Home Talks].[Last Given]) %1 Now()) AND (([Home Talks].Speaker)='%2') AND "
            "(([Home Talks].Congregation)='%3')) ORDER BY [Home Talks].[Last Given] %4")
            .arg(comparison, name, cong, direction);
    if (!bLocal) return home;
    // arg binds before +, so it fills only the away part, whose markers are numbered afresh: %3 is
    // the direction here, not the congregation. A UNION takes its column names from the first
    // SELECT, which is why an away talk's date can be read as "Last Given". Each half has its own
    // limit of 20, so 30 home and 25 away talks on distinct dates give 40 lines, merged by the
    // last ORDER BY.
    return home +
           QStringLiteral(
               " UNION ALL (SELECT top 20 [Away Talks].[Talk Date], [Away Talks].Brother, "
               "[Away Talks].Congregation, [Away Talks].[Talk Number], [Public Talk Titles].Theme FROM "
               "[Away Talks] INNER JOIN [Public Talk Titles] ON [Away Talks].[Talk Number] = "
               "[Public Talk Titles].[Talk Number] WHERE ((([Away Talks].[Talk Date]) %1 Now()) AND "
               "(([Away Talks].Brother)='%2')) ORDER BY [Away Talks].[Talk Date] %3) ORDER BY "
               "[Home Talks].[Last Given] %3")
               .arg(comparison, name, direction);
}

bool FillSpeakerAssignmentsSubmenu(QMenu* submenu, const QString& sql, int firstId, bool bShowCongregation) {
    CLumevoApp* app = AfxGetApp();
    if (!submenu || !app) return false;
    // The first action is taken to be the placeholder, so the submenu must come fresh from
    // LoadAssignmentsMenu; filling it a second time would delete its first talk. The removal comes
    // before the query, so a query that throws leaves the submenu empty.
    if (QAction* placeholder = submenu->actions().value(0)) {
        submenu->removeAction(placeholder);
        delete placeholder;
    }
    CRecordset recordset(app->GetDatabase());
    recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    int position = 0;
    for (; !recordset.IsEOF(); recordset.MoveNext(), ++position) {
        const QDateTime given = ReadDateText(recordset.GetFieldValue(QStringLiteral("Last Given")));
        const QString date = QLocale::system().toString(given.date(), QLocale::ShortFormat);
        const QString number = recordset.GetFieldValue(QStringLiteral("Talk Number"));
        const QString theme = recordset.GetFieldValue(QStringLiteral("Theme"));
        const QString text =
            bShowCongregation
                ? app->FormatString(kTalkLineWithCongregationId,
                                    QStringList{date, recordset.GetFieldValue(QStringLiteral("Congregation")),
                                                number, theme})
                : app->FormatString(kTalkLineId, QStringList{date, number, theme});
        QAction* action = new QAction(text, submenu);
        // With firstId 2000 the third row gets 2002.
        action->setData(firstId + position);
        // Past the last action value() gives null, and inserting before null appends, so the items
        // keep the order of the query.
        submenu->insertAction(submenu->actions().value(position), action);
    }
    return position > 0;
}

void LoadAssignmentsMenu(QMenu& menu) {
    menu.clear();
    QAction* create = menu.addAction(QStringLiteral("Create assignment"));
    create->setData(AssignmentsCreateId);
    menu.addSeparator();
    QMenu* future = menu.addMenu(QStringLiteral("Future assignments"));
    AddPlaceholder(future, AssignmentsFuturePlaceholderId);
    QMenu* past = menu.addMenu(QStringLiteral("Past assignments"));
    AddPlaceholder(past, AssignmentsPastPlaceholderId);
}

void MarkAssignmentsSubmenuEmpty(QMenu* submenu, int firstId, int emptyTextId) {
    QAction* none = new QAction(LoadUiString(emptyTextId), submenu);
    none->setData(firstId);
    none->setEnabled(false);
    submenu->insertAction(submenu->actions().value(0), none);
}

QMenu* BuildSpeakerAssignmentsMenu(QMenu& menu, const QString& speaker, const QString& congregation,
                                   bool bDisableCreate) {
    LoadAssignmentsMenu(menu);
    QAction* create = menu.actions().value(0);
    QMenu* future = menu.actions().value(2)->menu();
    QMenu* past = menu.actions().value(3)->menu();

    CLumevoApp* app = AfxGetApp();
    // Being local decides two things: whether away talks join the query, and whether each line
    // also carries the row's congregation.
    const bool local = app && congregation == app->GetLocalCongregation();
    FillOrMarkEmpty(past, MakeSpeakerAssignmentsQuery(speaker, congregation, local, true),
                    AssignmentsPastFirstId, local, kNoPastId);
    FillOrMarkEmpty(future, MakeSpeakerAssignmentsQuery(speaker, congregation, local, false),
                    AssignmentsFutureFirstId, local, kNoFutureId);
    if (bDisableCreate) create->setEnabled(false);
    return &menu;
}

// The array must have room for three icons, in the order that SetAssignmentsMenuBitmaps hands them
// out.
void LoadAssignmentsMenuBitmaps(QIcon* icons) {
    if (!icons) return;
    icons[0] = CalendarIcon();
    icons[1] = ArrowIcon(QColor(40, 170, 60), true);
    icons[2] = ArrowIcon(QColor(240, 200, 30), false);
}

void SetAssignmentsMenuBitmaps(const QIcon* icons, QMenu* popup) {
    if (!icons || !popup) return;
    const QList<QAction*> actions = popup->actions();
    // Position 1 is the separator and takes no icon. A popup with fewer entries yields null for
    // the others, which are passed over.
    const int positions[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i)
        if (QAction* action = actions.value(positions[i])) action->setIcon(icons[i]);
}
