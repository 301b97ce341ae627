#pragma once
#include "MFCPropertyGridProperty.h"

// A text property whose editor takes at most a given number of characters.
class CMFCPropertyGridEditProperty : public CMFCPropertyGridProperty {
public:
    CMFCPropertyGridEditProperty(const QString& name, const QVariant& value, const QString& description,
                                 quintptr data, int maxLength);

    int MaxLength() const { return m_nMaxLength; }
    QWidget* CreateInPlaceEdit(QWidget* parent) const override;
    void SetEditorValue(QWidget* editor) const override;

private:
    int m_nMaxLength;
};
