/*
 * Draws the ribbon's pictures in code, as a white symbol on a coloured rounded tile, so no image
 * files are needed. Icon looks up symbol and colour by command number, falls back to the label's
 * initial, and has Tile paint the result at two resolutions. Placeholder gives an empty icon for
 * buttons not yet shown, and TwoLines breaks the labels of large buttons.
 */
#include "RibbonIcons.h"

#include "CommandIds.h"

#include <QFontMetrics>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

using namespace Cmd;

namespace {
// The colours of the tiles, by the kind of work.
constexpr QRgb kFile = 0x3D6EB5;     // documents
constexpr QRgb kPeople = 0x2E8B7A;   // congregations, assignments, journal
constexpr QRgb kDatabase = 0x5B8C3A; // the database and its files
constexpr QRgb kSecurity = 0xB5773D; // passwords
constexpr QRgb kSettings = 0x7A5BA8; // settings and windows
constexpr QRgb kHelp = 0x4A7FA8;     // help and support
constexpr QRgb kScript = 0x8A5A44;   // the script editor

// The glyph is a single UTF-16 unit, so a symbol above U+FFFF does not fit.
struct Picture {
    char16_t glyph;
    QRgb colour;
};

// A symbol for each command; commands not listed show their label's initial.
const QHash<int, Picture>& Pictures() {
    // Built at the first call and shared afterwards. Key 0 also catches actions without a number
    // in their data, since toInt() then gives 0.
    static const QHash<int, Picture> pictures = {
        {0, {u'T', kFile}},
        {ID_FILE_NEW, {u'\u271A', kFile}},
        {ID_FILE_OPEN, {u'\u21E7', kFile}},
        {ID_FILE_SAVE, {u'\u21E9', kFile}},
        {ID_FILE_PRINT, {u'\u2399', kFile}},
        {ID_APP_EXIT, {u'\u2716', kFile}},
        {ID_EDIT_PASTE, {u'\u2398', kFile}},
        {ID_EDIT_CUT, {u'\u2702', kFile}},
        {ID_EDIT_COPY, {u'\u274F', kFile}},
        {ID_BUTTON_STARTUP_MANAGE_CONGREGATIONS, {u'\u2302', kPeople}},
        {ID_BUTTON_STARTUP_MANAGE_ASSIGNMENTS, {u'\u270D', kPeople}},
        {ID_BUTTON_STARTUP_CREATE_REPORT, {u'\u271A', kFile}},
        {ID_BUTTON_STARTUP_MANAGE_REPORTS, {u'\u270E', kScript}},
        {ID_BUTTON_STARTUP_JOURNAL, {u'\u2630', kPeople}},
        {ID_BUTTON_STARTUP_HELP, {u'?', kHelp}},
        {ID_MAINTENANCE_MAINTAIN_DATABASES, {u'\u26C1', kDatabase}},
        {ID_MAINTENANCE_ASSIGNMENTS, {u'\u270D', kPeople}},
        {ID_MAINTENANCE_REARRANGEDATES, {u'\u21C4', kPeople}},
        {ID_MAINTENANCE_CREATEUNASSIGNEDDATEENTRIES, {u'\u271A', kPeople}},
        {ID_MAINTENANCE_CHECK_TALK_EXCHANGES, {u'\u2714', kPeople}},
        {ID_OPTIONS_DATABASE_PASSWORD_NEW, {u'\u26B7', kSecurity}},
        {ID_OPTIONS_DATABASE_PASSWORD_EDIT, {u'\u270E', kSecurity}},
        {ID_OPTIONS_DATABASE_PASSWORD_REMOVE, {u'\u2716', kSecurity}},
        {ID_FILE_PURGEDATABASE, {u'\u2702', kDatabase}},
        {ID_FILE_COMPACTDATABASE, {u'\u21CA', kDatabase}},
        {ID_BUTTON_CONVERT_DATABASE, {u'\u21C6', kDatabase}},
        {ID_FILE_BACKUPDATABASE, {u'\u26C3', kDatabase}},
        {ID_FILE_RESTOREDATABASE, {u'\u21BA', kDatabase}},
        {ID_OPTIONS_PREFERENCES, {u'\u2699', kSettings}},
        {ID_BUTTON_LANGUAGE, {u'\u2691', kSettings}},
        {ID_BUTTON_WINDOWS, {u'\u2750', kSettings}},
        {ID_MENU_GUI, {u'\u2726', kSettings}},
        {ID_TOOLS_SIBLING_PRODUCT, {u'\u2726', kPeople}},
        {ID_MENU_HELP, {u'?', kHelp}},
        {CG_IDS_TIPOFTHEDAYHELP, {u'\u2605', kHelp}},
        {ID_HELP_GETTINGSTARTED, {u'\u25B6', kHelp}},
        {ID_APP_ABOUT, {u'\u2139', kHelp}},
        {ID_HELP_REPORTABUG, {u'\u26A0', kHelp}},
        {ID_HELP_CURRENT_NEWS, {u'\u2630', kHelp}},
        {ID_HELP_ANYDESK, {u'\u260E', kHelp}},
        {ID_HELP_NEWSLETTER, {u'\u2709', kHelp}},
        {ID_HELP_USER_REVIEW, {u'\u2606', kHelp}},
        {ID_BUTTON_CHECK_UPDATES, {u'\u27F3', kHelp}},
        {ID_BUTTON_SCRIPT_CLOSE_EDITOR, {u'\u2716', kScript}},
        {ID_BUTTON_SCRIPT_PRINT_SCRIPT, {u'\u2399', kScript}},
        {ID_BUTTON_SCRIPT_HELP, {u'?', kScript}},
        {ID_BUTTON_SCRIPT_TUTORIAL, {u'\u25B6', kScript}},
    };
    return pictures;
}

// A rounded tile with the symbol, or with the label's initial where the font lacks the symbol.
QPixmap Tile(const QString& symbol, QColor colour, int size, qreal ratio) {
    // For size 16 and ratio 2 the pixmap has 32 by 32 pixels, but with the ratio set the drawing
    // below still counts in 16 units.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, and the corners outside the rounded tile are not
    // painted later.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    // Half a unit of inset puts the middle of the outline between pixel edges: for size 16 the box
    // runs from 0.5 to 15.5, so the one unit wide line covers whole pixels.
    const QRectF box(0.5, 0.5, size - 1, size - 1);
    // Dividing by 5.0 keeps the fraction: a radius of 3.2 for size 16.
    tile.addRoundedRect(box, size / 5.0, size / 5.0);
    QLinearGradient shade(0, 0, 0, size);
    shade.setColorAt(0, colour.lighter(125));
    shade.setColorAt(1, colour);
    painter.fillPath(tile, shade);
    painter.setPen(colour.darker(150));
    painter.drawPath(tile);
    QFont font = painter.font();
    font.setBold(true);
    // Set in pixels so that the symbol grows with the tile: 16 gives 9.92, cut to 9, and 32 gives
    // 19.
    font.setPixelSize(int(size * 0.62));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, symbol);
    return pixmap;
}
// Draws nothing; it only stands in for the real picture.
class PlaceholderEngine : public QIconEngine {
public:
    void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
    // QIcon asks for a copy when a shared icon is about to change; the caller owns it.
    QIconEngine* clone() const override { return new PlaceholderEngine; }
    // Since the icon does not count as null, SetIconSide sets it once and leaves it in place
    // afterwards.
    bool isNull() override { return false; }
};
} // namespace

QIcon CRibbonIcons::Placeholder() {
    // The QIcon takes ownership of the engine.
    return QIcon(new PlaceholderEngine);
}

QIcon CRibbonIcons::Icon(int commandId, const QString& label, int size) {
    // The first letter or digit, in upper case: "(new) file" gives N. A label without one leaves
    // this empty, and the tile stays bare unless the command has a symbol of its own.
    QString initial;
    for (const QChar c : label)
        if (c.isLetterOrNumber()) {
            initial = c.toUpper();
            break;
        }
    QString symbol = initial;
    // The colour for commands that are not in the table.
    QColor colour(kScript);
    if (const auto found = Pictures().constFind(commandId); found != Pictures().constEnd()) {
        // QColor ignores the alpha byte of a QRgb here, so the constants, which leave it at zero,
        // still give opaque colours.
        colour = QColor(found->colour);
        QFont font;
        // Tile draws in bold as well, so the check is made with a bold font.
        font.setBold(true);
        // Without the glyph in the font, the initial stays but takes the command's colour.
        if (QFontMetrics(font).inFont(QChar(found->glyph))) symbol = QChar(found->glyph);
    }
    QIcon icon;
    // One pixmap for normal and one for doubled resolution; QIcon picks the one that suits the
    // screen.
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(Tile(symbol, colour, size, ratio));
    return icon;
}

QString CRibbonIcons::TwoLines(const QString& label) {
    // Up to eight characters fit on one line.
    if (label.size() <= 8) return label;
    qsizetype best = -1;
    // Looks for the space nearest the middle. "Back up database" has 16 characters and spaces at 4
    // and 7; 7 is closer to 8, giving "Back up" above "database". At equal distance the earlier
    // space stays, as the comparison is strict.
    for (qsizetype i = 0; i < label.size(); ++i)
        if (label[i] == u' ' && (best < 0 || qAbs(i - label.size() / 2) < qAbs(best - label.size() / 2)))
            best = i;
    // A single long word has no place to break and is returned unchanged.
    if (best < 0) return label;
    QString text = label;
    // The line break replaces the space, so the second line does not start with a blank.
    text[best] = u'\n';
    return text;
}
