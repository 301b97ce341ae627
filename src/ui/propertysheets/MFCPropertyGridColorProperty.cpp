/*
 * Lets a colour be picked from a button's menu, which offers palette entries and, if m_otherText
 * is set, a colour dialog. The editor keeps the chosen colour in a dynamic property: SetColour
 * writes it and ValueFromEditor reads it back. Each choice updates the button before it calls
 * commit, so the new colour can already be read by then.
 */
#include "MFCPropertyGridColorProperty.h"

#include "MyMFCColorButton.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace {
const char* const ColourProperty = "colour";

// The grey frame keeps a swatch visible even when its colour matches the background.
QIcon swatch(const QColor& colour) {
    QPixmap pixmap(24, 12);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// The button that stands in the value column while the colour is chosen.
class CColorPropertyEditor : public QPushButton {
public:
    explicit CColorPropertyEditor(QWidget* parent) : QPushButton(parent), m_menu(new QMenu(this)) {
        setObjectName(QStringLiteral("colourEditor"));
        setMenu(m_menu);
    }
    QMenu* Menu() const { return m_menu; }
    void SetColour(const QColor& colour) {
        setProperty(ColourProperty, colour);
        setIcon(swatch(colour));
        const QString name = CMyMFCColorButton::ColourName(colour);
        // A colour without a name is shown in its #rrggbb form, as in FormatProperty.
        setText(name.isEmpty() ? colour.name() : name);
    }

private:
    QMenu* m_menu;
};
} // namespace

// The palette is kept as a pointer, not copied, so the list must outlive its use in WatchEditor;
// null means no palette entries.
CMFCPropertyGridColorProperty::CMFCPropertyGridColorProperty(const QString& name, const QColor& colour,
                                                             const QList<QColor>* palette,
                                                             const QString& description, quintptr data)
    : CMFCPropertyGridProperty(name, colour, description, data), m_palette(palette) {}

QWidget* CMFCPropertyGridColorProperty::CreateInPlaceEdit(QWidget* parent) const {
    return new CColorPropertyEditor(parent);
}

void CMFCPropertyGridColorProperty::SetEditorValue(QWidget* editor) const {
    if (auto* button = dynamic_cast<CColorPropertyEditor*>(editor)) button->SetColour(GetColor());
}

QVariant CMFCPropertyGridColorProperty::ValueFromEditor(const QWidget* editor) const {
    const QVariant colour = editor->property(ColourProperty);
    // An editor that was never given a colour yields the stored value, leaving the property
    // unchanged.
    return colour.isValid() ? colour : GetValue();
}

// Appends to the editor's menu, so it should run once per editor; a second call would double the
// entries.
void CMFCPropertyGridColorProperty::WatchEditor(QWidget* editor, const std::function<void()>& commit) const {
    auto* button = dynamic_cast<CColorPropertyEditor*>(editor);
    if (!button) return;
    QMenu* menu = button->Menu();
    if (m_palette)
        for (const QColor& colour : *m_palette) {
            QAction* action = menu->addAction(swatch(colour), CMyMFCColorButton::ColourName(colour));
            // The colour is captured by value because the action fires long after the loop has
            // ended.
            QObject::connect(action, &QAction::triggered, button, [button, colour, commit] {
                button->SetColour(colour);
                commit();
            });
        }
    if (m_otherText.isEmpty()) return;
    menu->addSeparator();
    QAction* other = menu->addAction(m_otherText);
    QObject::connect(other, &QAction::triggered, button, [button, commit] {
        // The dialog belongs to the editor, so the grid keeps the editor open meanwhile.
        QPointer<CColorPropertyEditor> guard(button);
        const QColor chosen =
            QColorDialog::getColor(button->property(ColourProperty).value<QColor>(), button);
        // The dialog runs its own event loop, in which the button may be deleted; the guard is
        // then null. An invalid colour means the dialog was cancelled.
        if (!guard || !chosen.isValid()) return;
        button->SetColour(chosen);
        commit();
    });
}

QString CMFCPropertyGridColorProperty::FormatProperty() const {
    const QString name = CMyMFCColorButton::ColourName(GetColor());
    return name.isEmpty() ? GetColor().name() : name;
}

QIcon CMFCPropertyGridColorProperty::FormatIcon() const {
    return swatch(GetColor());
}
