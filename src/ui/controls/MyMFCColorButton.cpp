/*
 * Keeps one current colour and offers a fixed palette in a drop-down menu. The names load from
 * string resources into a table shared by all buttons and keyed by RGB value, where the menu and
 * the tool tip look them up; the constructor therefore registers them before it builds the menu. A
 * choice from the menu or from the colour dialog goes through choose, which sets the colour and
 * then emits the signal, while SetColor alone stays silent.
 */
#include "MyMFCColorButton.h"

#include "UiText.h"

#include <QColorDialog>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace {
struct StandardColour {
    int red, green, blue;
    int nameId;
};

// In the order of the script language's colour keywords, BLACK to ORANGE.
constexpr std::array<StandardColour, 17> StandardColours{{
    {0, 0, 0, 5112},
    {255, 255, 0, 5113},
    {255, 255, 255, 5114},
    {128, 0, 0, 5115},
    {0, 128, 0, 5116},
    {128, 128, 0, 5117},
    {0, 0, 128, 5118},
    {128, 0, 128, 5119},
    {0, 128, 128, 5120},
    {128, 128, 128, 5121},
    {192, 192, 192, 5122},
    {255, 0, 0, 5123},
    {0, 255, 0, 5124},
    {0, 0, 255, 5125},
    {255, 0, 255, 5126},
    {0, 255, 255, 5127},
    {255, 192, 0, 5128},
}};
constexpr int OtherStringId = 5130;

QHash<QRgb, QString>& colourNames() {
    static QHash<QRgb, QString> names;
    return names;
}

// A patch of the colour with an outline, so that white shows too.
QIcon colourSwatch(const QColor& colour) {
    QPixmap pixmap(32, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    // A one pixel pen makes drawRect cover one pixel more than its rectangle each way, so 31 by 13
    // outlines the 32 by 14 pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}
} // namespace

CMyMFCColorButton::CMyMFCColorButton(QWidget* parent)
    : QPushButton(parent), m_palette(CreateStandardPalette()), m_menu(new QMenu(this)) {
    RegisterColourNames();
    // fillMenu puts this text into the menu, so it must be loaded before the first fill.
    m_otherText = LoadUiString(OtherStringId);
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &CMyMFCColorButton::fillMenu);
    ReapplyPalette();
    SetColor(m_colour);
}

QList<QColor> CMyMFCColorButton::CreateStandardPalette() {
    QList<QColor> palette;
    for (const StandardColour& colour : StandardColours)
        palette << QColor(colour.red, colour.green, colour.blue);
    return palette;
}

void CMyMFCColorButton::RegisterColourNames() {
    for (const StandardColour& colour : StandardColours) {
        const QString name = LoadUiString(colour.nameId);
        // Inserting a known colour again replaces its name, so each new button can register
        // without making duplicates.
        if (!name.isEmpty()) colourNames().insert(qRgb(colour.red, colour.green, colour.blue), name);
    }
}

QString CMyMFCColorButton::ColourName(const QColor& colour) {
    // rgb() gives an opaque value, as qRgb does for the keys, so transparency does not affect the
    // lookup.
    return colourNames().value(colour.rgb());
}

void CMyMFCColorButton::ReapplyPalette() {
    m_offered = m_palette;
    fillMenu();
}

void CMyMFCColorButton::fillMenu() {
    // Rebuilt each time the menu opens, so the check mark follows the current colour.
    m_menu->clear();
    for (const QColor& colour : std::as_const(m_offered)) {
        QAction* action = m_menu->addAction(colourSwatch(colour), ColourName(colour));
        action->setCheckable(true);
        action->setChecked(colour == m_colour);
        connect(action, &QAction::triggered, this, [this, colour] { choose(colour); });
    }
    m_menu->addSeparator();
    connect(m_menu->addAction(m_otherText), &QAction::triggered, this, &CMyMFCColorButton::chooseOther);
}

QStringList CMyMFCColorButton::OfferedNames() const {
    QStringList names;
    for (const QAction* action : m_menu->actions())
        if (!action->isSeparator()) names << action->text();
    return names;
}

void CMyMFCColorButton::SetColor(const QColor& colour) {
    m_colour = colour;
    setIcon(colourSwatch(colour));
    setIconSize(QSize(32, 14));
    setToolTip(ColourName(colour));
}

void CMyMFCColorButton::choose(const QColor& colour) {
    SetColor(colour);
    Q_EMIT ColorChanged(colour);
}

void CMyMFCColorButton::chooseOther() {
    const QColor chosen = QColorDialog::getColor(m_colour, this);
    // A cancelled dialog gives an invalid colour; the button then keeps its own and emits nothing.
    if (chosen.isValid()) choose(chosen);
}
