/*
 * Gives the wizard pages their shared base: caption, help topic, access to the sheet and the
 * handling of talk lists. A list line carries its talk as a pointer and its picture as a number,
 * in two item roles. FillTalkList sets both, and ToggleChoice reads them to keep at most one line
 * ticked, changing the picture along with the caller's row and record.
 */
#include "DatesWizardPage.h"

#include "DatesWizardSheet.h"
#include "LumevoApp.h"

#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

namespace {
// Qt::UserRole itself holds the talk pointer, so the picture number takes the next role.
constexpr int ImageRole = Qt::UserRole + 1;

// The three 16-pixel pictures of the lists: nothing, an empty box, a ticked box.
QIcon DatesWizardImage(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    if (image != RearrangeDetailImage) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(64, 64, 64), 1));
        painter.setBrush(Qt::white);
        // The half-pixel offsets centre the one-pixel pen on pixels 2 and 13, which keeps the
        // edges sharp under antialiasing.
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
        if (image == RearrangeChosenImage) {
            painter.setPen(QPen(QColor(0, 128, 0), 2));
            painter.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 11), QPointF(12, 4.5)}));
        }
    }
    return QIcon(pixmap);
}
} // namespace

CDatesWizardPage::CDatesWizardPage(const QString& caption, const QString& helpAnchor)
    : m_helpTopic(QStringLiteral("zvq-rearrange-dates.html#") + helpAnchor) {
    setTitle(caption);
}

void CDatesWizardPage::ShowHelp() const {
    if (CLumevoApp* app = AfxGetApp()) app->ShowHelpTopic(m_helpTopic);
}

// Null until the page has been added to a CDatesWizardSheet, so a page's constructor cannot use it
// directly.
CDatesWizardSheet* CDatesWizardPage::Sheet() const {
    return qobject_cast<CDatesWizardSheet*>(wizard());
}

CRearrangeTalkList* CDatesWizardPage::MakeTalkList(const QString& name) {
    auto* list = new CRearrangeTalkList;
    list->setObjectName(name);
    list->setIconSize(QSize(16, 16));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void CDatesWizardPage::FillTalkList(QListWidget* list, const QList<CRearrangeLine>& lines) {
    list->clear();
    for (const CRearrangeLine& line : lines) {
        auto* item = new QListWidgetItem(line.text, list);
        // The item stores the bare address and does not own the talk; it is valid only while the
        // sheet's snapshot lives.
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(line.talk)));
        SetLineImage(item, line.image);
    }
}

CRearrangeRecord* CDatesWizardPage::LineTalk(const QListWidgetItem* item) {
    return item ? reinterpret_cast<CRearrangeRecord*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

int CDatesWizardPage::LineImage(const QListWidgetItem* item) {
    return item ? item->data(ImageRole).toInt() : RearrangeDetailImage;
}

void CDatesWizardPage::SetLineImage(QListWidgetItem* item, int image) {
    item->setData(ImageRole, image);
    item->setIcon(DatesWizardImage(image));
}

// Toggling row 3 while row 1 is chosen unticks row 1 and sets chosenLine to 3; toggling row 3
// again gives -1 and a null record. When the result is false, nothing has changed.
bool CDatesWizardPage::ToggleChoice(QListWidget* list, QListWidgetItem* item, int& chosenLine,
                                    CRearrangeRecord*& chosen) {
    CRearrangeRecord* talk = LineTalk(item);
    if (!talk) return false;
    const int image = LineImage(item);
    if (image == RearrangeChosenImage) {
        SetLineImage(item, RearrangeChoosableImage);
        chosenLine = -1;
        chosen = nullptr;
        return true;
    }
    if (image != RearrangeChoosableImage) return false;
    // With no earlier choice chosenLine is -1, for which item() returns null.
    if (QListWidgetItem* before = list->item(chosenLine)) SetLineImage(before, RearrangeChoosableImage);
    chosenLine = list->row(item);
    chosen = talk;
    SetLineImage(item, RearrangeChosenImage);
    return true;
}
