#pragma once
#include "MFCPropertyGridProperty.h"

#include <QStringList>

// A text property chosen from a list of options; nothing else can be typed.
class CMFCPropertyGridListProperty : public CMFCPropertyGridProperty {
public:
    CMFCPropertyGridListProperty(const QString& name, const QString& value, const QStringList& options,
                                 const QString& description, quintptr data = 0);

    const QStringList& GetOptions() const { return m_options; }
    // The option equal to the text, ignoring case; -1 when none is.
    int OptionIndex(const QString& text) const;

    QWidget* CreateInPlaceEdit(QWidget* parent) const override;
    void SetEditorValue(QWidget* editor) const override;
    QVariant ValueFromEditor(const QWidget* editor) const override;
    void WatchEditor(QWidget* editor, const std::function<void()>& commit) const override;

private:
    QStringList m_options;
};
