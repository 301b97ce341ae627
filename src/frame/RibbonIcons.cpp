#include "RibbonIcons.h"

#include "CommandIds.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

using namespace Cmd;

namespace {
// Commands with a fitting picture of the style.
const QHash<int, QStyle::StandardPixmap>& StandardPictures() {
    static const QHash<int, QStyle::StandardPixmap> pictures = {
        {ID_FILE_NEW, QStyle::SP_FileIcon},
        {ID_FILE_OPEN, QStyle::SP_DialogOpenButton},
        {ID_FILE_SAVE, QStyle::SP_DialogSaveButton},
        {ID_FILE_SAVE_AS, QStyle::SP_DialogSaveButton},
        {ID_FILE_CLOSE, QStyle::SP_DialogCloseButton},
        {ID_APP_EXIT, QStyle::SP_DialogCancelButton},
        {ID_APP_ABOUT, QStyle::SP_MessageBoxInformation},
        {ID_MENU_HELP, QStyle::SP_DialogHelpButton},
        {ID_HELP_GETTINGSTARTED, QStyle::SP_MediaPlay},
        {ID_BUTTON_STARTUP_HELP, QStyle::SP_DialogHelpButton},
        {ID_BUTTON_SCRIPT_HELP, QStyle::SP_DialogHelpButton},
        {ID_FILE_BACKUPDATABASE, QStyle::SP_DriveHDIcon},
        {ID_FILE_RESTOREDATABASE, QStyle::SP_BrowserReload},
        {ID_FILE_PURGEDATABASE, QStyle::SP_TrashIcon},
        {ID_BUTTON_WINDOWS, QStyle::SP_TitleBarNormalButton},
        {ID_HELP_CHECKFORUPDATES, QStyle::SP_ArrowDown},
        {ID_BUTTON_CHECK_UPDATES, QStyle::SP_ArrowDown},
        {ID_BUTTON_SCRIPT_CLOSE_EDITOR, QStyle::SP_DialogCloseButton},
    };
    return pictures;
}

// A rounded tile in a colour of its own per command, with the label's initial.
QPixmap Tile(int commandId, const QString& label, int size, qreal ratio) {
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromHsv(int((commandId * 47u) % 360u), 110, 190);
    QPainterPath tile;
    const QRectF box(1, 1, size - 2, size - 2);
    tile.addRoundedRect(box, size / 6.0, size / 6.0);
    painter.fillPath(tile, colour);
    painter.setPen(colour.darker(140));
    painter.drawPath(tile);
    QString initial;
    for (const QChar c : label)
        if (c.isLetterOrNumber()) {
            initial = c.toUpper();
            break;
        }
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(int(size * 0.6));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, initial);
    return pixmap;
}
} // namespace

QIcon CRibbonIcons::Icon(int commandId, const QString& label, int size) {
    const auto found = StandardPictures().constFind(commandId);
    if (found != StandardPictures().constEnd() && qApp) {
        const QIcon icon = QApplication::style()->standardIcon(*found);
        if (!icon.isNull()) return icon;
    }
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(Tile(commandId, label, size, ratio));
    return icon;
}

QString CRibbonIcons::TwoLines(const QString& label) {
    if (label.size() <= 10) return label;
    qsizetype best = -1;
    for (qsizetype i = 0; i < label.size(); ++i)
        if (label[i] == u' ' && (best < 0 || qAbs(i - label.size() / 2) < qAbs(best - label.size() / 2)))
            best = i;
    if (best < 0) return label;
    QString text = label;
    text[best] = u'\n';
    return text;
}
