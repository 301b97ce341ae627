/*
 * Turns a command id into an application-wide Qt style and palette by way of a fixed table. ForId
 * only looks up and converts a row; Apply sets the style first and then lays the row's colours
 * over that style's standard palette. Starting from the standard palette each time keeps colours
 * of a previous dark look from lingering in a light one.
 */
#include "ApplicationLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {
// A row of plain constants, so the table can be built at compile time; ForId converts the names
// and the 0xAARRGGBB colours to Qt types.
struct LookEntry {
    unsigned id;
    const char* name;
    const char* style;
    QRgb window;
    QRgb highlight;
    bool dark;
};

// Has to be the id of a row in kLooks, because ForId uses the fallback row without a further null
// check.
constexpr unsigned kDefaultLook = 33097;

// Colours after the styles' own: Office blues and greys, Studio greys, the
// Windows looks with the plain system colours.
constexpr LookEntry kLooks[] = {
    {33093, "Office XP", "Fusion", 0xFFF0F0F0, 0xFF316AC5, false},
    {33094, "Office 2003", "Fusion", 0xFFE3EFFF, 0xFF316AC5, false},
    {33095, "Office 2007 (Aqua Style)", "Fusion", 0xFFD8E1EC, 0xFF6D90BC, false},
    {33096, "Office 2007 (Black Style)", "Fusion", 0xFF353535, 0xFF5C84B8, true},
    {33097, "Office 2007 (Luna Blue Style)", "Fusion", 0xFFD6E5F5, 0xFF3D6EB5, false},
    {33098, "Office 2007 (Silver Style)", "Fusion", 0xFFE2E5EA, 0xFF6B7B95, false},
    {33099, "Studio 2008", "Fusion", 0xFFEBE9ED, 0xFF3399FF, false},
    {33100, "Studio 2005", "Fusion", 0xFFECE9D8, 0xFF316AC5, false},
    {33101, "Windows 2000", "Windows", 0xFFD4D0C8, 0xFF0A246A, false},
    {33102, "Windows XP", "Windows", 0xFFECE9D8, 0xFF316AC5, false},
    {33103, "Windows 7", "Fusion", 0xFFF0F0F0, 0xFF3399FF, false},
};
} // namespace

CApplicationLook CApplicationLook::ForId(unsigned id) {
    const LookEntry* found = nullptr;
    for (const LookEntry& entry : kLooks)
        if (entry.id == id) found = &entry;
    if (!found)
        for (const LookEntry& entry : kLooks)
            if (entry.id == kDefaultLook) found = &entry;
    CApplicationLook look;
    look.id = found->id;
    look.name = QString::fromLatin1(found->name);
    look.styleName = QString::fromLatin1(found->style);
    look.window = QColor::fromRgba(found->window);
    look.highlight = QColor::fromRgba(found->highlight);
    look.dark = found->dark;
    return look;
}

void CApplicationLook::Apply(unsigned id) {
    // Styles and palettes need a QApplication; with none, or with a console application, the call
    // does nothing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const CApplicationLook look = ForId(id);
    QString styleName = look.styleName;
    // A style this Qt installation lacks is replaced by Fusion, while the look's own colours still
    // apply.
    if (!QStyleFactory::keys().contains(styleName, Qt::CaseInsensitive)) styleName = QStringLiteral("Fusion");
    // Setting a style makes Qt polish the widgets again, so it is skipped when that style is
    // already in use.
    if (QApplication::style()->name().compare(styleName, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(styleName);

    QPalette palette = QApplication::style()->standardPalette();
    const QColor text = look.dark ? QColor(Qt::white) : QColor(Qt::black);
    palette.setColor(QPalette::Window, look.window);
    palette.setColor(QPalette::Button, look.window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, look.highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    if (look.dark) {
        // darker(130) divides the brightness by 1.3: 0x35 is 53 and becomes about 40, so input
        // fields sit slightly deeper than the window.
        palette.setColor(QPalette::Base, look.window.darker(130));
        palette.setColor(QPalette::AlternateBase, look.window);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::ToolTipBase, look.window);
        palette.setColor(QPalette::ToolTipText, text);
    }
    // Disabled texts and hints halfway between text and background, so they stay
    // readable and still look unavailable, in the dark look too.
    const QColor background = palette.color(QPalette::Active, QPalette::Base);
    const QColor muted =
        QColor::fromRgbF((text.redF() + background.redF()) / 2, (text.greenF() + background.greenF()) / 2,
                         (text.blueF() + background.blueF()) / 2);
    // setColor without a group writes all colour groups, so the disabled colours have to follow
    // the calls above or be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, muted);
    palette.setColor(QPalette::PlaceholderText, muted);
    QApplication::setPalette(palette);
}
