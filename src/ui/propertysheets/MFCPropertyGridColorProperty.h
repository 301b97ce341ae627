#pragma once
#include "MFCPropertyGridProperty.h"

#include <QColor>
#include <QList>

// A colour property: its editor offers the colours of a palette the caller keeps
// and, when enabled, "Other" for any colour through the colour dialog.
class CMFCPropertyGridColorProperty : public CMFCPropertyGridProperty {
public:
    CMFCPropertyGridColorProperty(const QString& name, const QColor& colour, const QList<QColor>* palette,
                                  const QString& description, quintptr data = 0);

    QColor GetColor() const { return GetValue().value<QColor>(); }
    void SetColor(const QColor& colour) { SetValue(colour); }
    void EnableOtherButton(const QString& text) { m_otherText = text; }

    QWidget* CreateInPlaceEdit(QWidget* parent) const override;
    void SetEditorValue(QWidget* editor) const override;
    QVariant ValueFromEditor(const QWidget* editor) const override;
    void WatchEditor(QWidget* editor, const std::function<void()>& commit) const override;
    QString FormatProperty() const override;
    QIcon FormatIcon() const override;

private:
    const QList<QColor>* m_palette;
    QString m_otherText;
};
