#pragma once
#include <QIcon>
#include <QList>
#include <QPixmap>

// The schedule's pictures, drawn rather than loaded.
namespace ScheduleImages {
// The images of the calendar's journal menu.
enum class JournalImage { Add, Edit, Delete, FlaggedDelete, FlaggedEdit };
QIcon JournalMenuImage(JournalImage image);

// The 32 by 32 icon of a page of the maintenance sheet, in page order: home and
// away talks, brothers, congregations, categories, talk titles, journal.
QPixmap MaintenancePageIcon(int page);

// The two 12 by 12 images of the away talks' tentative column: empty, then a check mark.
QList<QPixmap> TentativeImages();
} // namespace ScheduleImages
