/*
 * Limits how many characters can be typed into the base class's line editor, without cutting a
 * stored text that is already longer.
 */
#include "MFCPropertyGridEditProperty.h"

#include <QLineEdit>

CMFCPropertyGridEditProperty::CMFCPropertyGridEditProperty(const QString& name, const QVariant& value,
                                                           const QString& description, quintptr data,
                                                           int maxLength)
    : CMFCPropertyGridProperty(name, value, description, data), m_nMaxLength(maxLength) {}

QWidget* CMFCPropertyGridEditProperty::CreateInPlaceEdit(QWidget* parent) const {
    QWidget* editor = CMFCPropertyGridProperty::CreateInPlaceEdit(parent);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setMaxLength(m_nMaxLength);
    return editor;
}

void CMFCPropertyGridEditProperty::SetEditorValue(QWidget* editor) const {
    // The limit is for typing: a longer stored text comes into the editor whole.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setMaxLength(std::max(m_nMaxLength, int(GetValue().toString().size())));
    // The limit must be raised before the text goes in, as QLineEdit truncates to its maximum:
    // with a limit of 10 and 14 stored characters, the maximum becomes 14.
    CMFCPropertyGridProperty::SetEditorValue(editor);
}
