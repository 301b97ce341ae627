/*
 * Edits a text value through a drop-down list that cannot be typed into, and commits as soon as
 * the user picks an entry.
 */
#include "MFCPropertyGridListProperty.h"

#include <QComboBox>

CMFCPropertyGridListProperty::CMFCPropertyGridListProperty(const QString& name, const QString& value,
                                                           const QStringList& options,
                                                           const QString& description, quintptr data)
    : CMFCPropertyGridProperty(name, value, description, data), m_options(options) {}

// The first match wins when options differ only in case.
int CMFCPropertyGridListProperty::OptionIndex(const QString& text) const {
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QWidget* CMFCPropertyGridListProperty::CreateInPlaceEdit(QWidget* parent) const {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->addItems(m_options);
    return combo;
}

// A value that matches no option gives index -1, which leaves the box without a selection. A
// stored "left" selects an option "Left", and reading the editor back then yields the option's own
// spelling.
void CMFCPropertyGridListProperty::SetEditorValue(QWidget* editor) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(OptionIndex(GetValue().toString()));
}

QVariant CMFCPropertyGridListProperty::ValueFromEditor(const QWidget* editor) const {
    // An empty value stays empty until an option is taken.
    if (const auto* combo = qobject_cast<const QComboBox*>(editor); combo && combo->currentIndex() >= 0)
        return combo->currentText();
    return GetValue();
}

// The activated signal comes from the user's choice and not from setCurrentIndex(), so filling the
// editor does not commit. With the box as context, the connection ends with it.
void CMFCPropertyGridListProperty::WatchEditor(QWidget* editor, const std::function<void()>& commit) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        QObject::connect(combo, &QComboBox::activated, combo, [commit] { commit(); });
}
