/*
 * Declares a grid property that stores its answer as a bool in the base class's value and supplies
 * the editor and text for it.
 */
#pragma once
#include "MFCPropertyGridProperty.h"

// A yes/no property, chosen from the two answers.
class CMFCPropertyGridBoolProperty : public CMFCPropertyGridProperty {
public:
    CMFCPropertyGridBoolProperty(const QString& name, bool value, const QString& description,
                                 quintptr data = 0);

    // Converts the base value anew at each call, so there is no second copy to keep in step.
    bool IsChecked() const { return GetValue().toBool(); }

    QWidget* CreateInPlaceEdit(QWidget* parent) const override;
    void SetEditorValue(QWidget* editor) const override;
    QVariant ValueFromEditor(const QWidget* editor) const override;
    void WatchEditor(QWidget* editor, const std::function<void()>& commit) const override;
    QString FormatProperty() const override;
};
