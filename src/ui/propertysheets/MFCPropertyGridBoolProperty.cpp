/*
 * Edits a yes/no value in a combo box whose row order carries the meaning: row 0 is Yes and row 1
 * is No. CreateInPlaceEdit, SetEditorValue and ValueFromEditor all depend on that order and must
 * change together.
 */
#include "MFCPropertyGridBoolProperty.h"

#include <QComboBox>

namespace {
QString answer(bool value) {
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}
} // namespace

CMFCPropertyGridBoolProperty::CMFCPropertyGridBoolProperty(const QString& name, bool value,
                                                           const QString& description, quintptr data)
    : CMFCPropertyGridProperty(name, value, description, data) {}

QWidget* CMFCPropertyGridBoolProperty::CreateInPlaceEdit(QWidget* parent) const {
    auto* combo = new QComboBox(parent);
    combo->addItem(answer(true), true);
    combo->addItem(answer(false), false);
    return combo;
}

void CMFCPropertyGridBoolProperty::SetEditorValue(QWidget* editor) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setCurrentIndex(IsChecked() ? 0 : 1);
}

QVariant CMFCPropertyGridBoolProperty::ValueFromEditor(const QWidget* editor) const {
    // Goes by the row, not the item data, so a combo box without a selection (-1) reads as false.
    if (const auto* combo = qobject_cast<const QComboBox*>(editor)) return combo->currentIndex() == 0;
    return GetValue();
}

void CMFCPropertyGridBoolProperty::WatchEditor(QWidget* editor, const std::function<void()>& commit) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        QObject::connect(combo, &QComboBox::activated, combo, [commit] { commit(); });
}

QString CMFCPropertyGridBoolProperty::FormatProperty() const {
    return answer(IsChecked());
}
