#pragma once
#include "MFCPropertyGridProperty.h"

// A whole number set with up and down arrows, within a range its owner may change.
class CMFCPropertyGridSpinProperty : public CMFCPropertyGridProperty {
public:
    CMFCPropertyGridSpinProperty(const QString& name, int value, int minimum, int maximum,
                                 const QString& description, quintptr data = 0);

    void SetRange(int minimum, int maximum);
    int GetMinimum() const { return m_nMin; }
    int GetMaximum() const { return m_nMax; }

    QWidget* CreateInPlaceEdit(QWidget* parent) const override;
    void SetEditorValue(QWidget* editor) const override;
    QVariant ValueFromEditor(const QWidget* editor) const override;

private:
    int m_nMin;
    int m_nMax;
};
