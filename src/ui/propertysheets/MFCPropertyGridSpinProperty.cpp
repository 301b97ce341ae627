/*
 * Edits a whole number in a spin box whose range is read from the property each time an editor is
 * created.
 */
#include "MFCPropertyGridSpinProperty.h"

#include <QSpinBox>

CMFCPropertyGridSpinProperty::CMFCPropertyGridSpinProperty(const QString& name, int value, int minimum,
                                                           int maximum, const QString& description,
                                                           quintptr data)
    : CMFCPropertyGridProperty(name, value, description, data), m_nMin(minimum), m_nMax(maximum) {}

// Neither the stored value nor an open editor is adjusted; the new range applies from the next
// editor on.
void CMFCPropertyGridSpinProperty::SetRange(int minimum, int maximum) {
    m_nMin = minimum;
    m_nMax = maximum;
}

QWidget* CMFCPropertyGridSpinProperty::CreateInPlaceEdit(QWidget* parent) const {
    auto* spin = new QSpinBox(parent);
    spin->setFrame(false);
    spin->setRange(m_nMin, m_nMax);
    return spin;
}

// QSpinBox clamps what it is given: with a range of 0 to 10 a stored 15 shows as 10, and
// committing the editor then stores 10.
void CMFCPropertyGridSpinProperty::SetEditorValue(QWidget* editor) const {
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) spin->setValue(GetValue().toInt());
}

QVariant CMFCPropertyGridSpinProperty::ValueFromEditor(const QWidget* editor) const {
    if (const auto* spin = qobject_cast<const QSpinBox*>(editor)) return spin->value();
    return GetValue();
}
