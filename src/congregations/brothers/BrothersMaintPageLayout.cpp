/*
 * Builds the Brothers page: the constructor makes the controls, ties each duty to its page member
 * and record field and connects the signals to the handlers, while buildLayout creates the check
 * boxes and arranges everything. The duty table, object names and captions are matched by index,
 * so a change of order has to be made in all of them. The check boxes must exist before their
 * signals are connected, so buildLayout runs first.
 */
#include "BrothersFile.h"
#include "BrothersMaintPage.h"
#include "TextSizeDelegate.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int NameLength = 50;

QFrame* separator(QFrame::Shape shape) {
    auto* line = new QFrame;
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// In a dialog, Enter would press an auto-default button; turning this off keeps Enter in the name
// field from setting off one of these commands.
QPushButton* button(const char* objectName, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}
} // namespace

CBrothersMaintPage::CBrothersMaintPage(QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Brothers"), QStringLiteral("zvq-brothers.html"), parent),
      m_lbBrothers(new QListWidget), m_name(new QLineEdit),
      m_brotherGroup(new QGroupBox(QStringLiteral("Brother:"))),
      m_assignmentsGroup(new QGroupBox(QStringLiteral("Assignments:"))),
      m_import(button("import", "Impo&rt")), m_export(button("export", "Expor&t")),
      m_apply(button("applyChanges", "Apply Changes")), m_cancel(button("cancelChanges", "Cancel Changes")),
      m_new(button("newBrother", "Ne&w Brother")), m_delete(button("deleteBrother", "&Delete Brother")) {
    setObjectName(QStringLiteral("BrothersMaintPage"));
    // The boxes start as null and are filled in by buildLayout. The last three entries must be the
    // custom duties, because buildLayout picks captions by index.
    m_duties = {{
        {nullptr, &CBrothersMaintPage::m_bHost, &CBrotherRecord::bHost},
        {nullptr, &CBrothersMaintPage::m_bCoHost, &CBrotherRecord::bCoHost},
        {nullptr, &CBrothersMaintPage::m_bChairman, &CBrotherRecord::bChairman},
        {nullptr, &CBrothersMaintPage::m_bInterpreter, &CBrotherRecord::bInterpreter},
        {nullptr, &CBrothersMaintPage::m_bHospitality, &CBrotherRecord::bHospitality},
        {nullptr, &CBrothersMaintPage::m_bConductorWT, &CBrotherRecord::bConductorWT},
        {nullptr, &CBrothersMaintPage::m_bReader, &CBrotherRecord::bReader},
        {nullptr, &CBrothersMaintPage::m_bMiscellaneous, &CBrotherRecord::bMiscellaneous},
        {nullptr, &CBrothersMaintPage::m_bMiscellaneous2, &CBrotherRecord::bMiscellaneous2},
        {nullptr, &CBrothersMaintPage::m_bMiscellaneous3, &CBrotherRecord::bMiscellaneous3},
    }};
    buildLayout();

    // This signal also follows selection changes made by code, which is why the page wraps its own
    // list changes in a QSignalBlocker.
    connect(m_lbBrothers, &QListWidget::itemSelectionChanged, this, &CBrothersMaintPage::OnSelchangeBrothers);
    // textEdited, unlike textChanged, is not sent for setText, so showing a record does not mark
    // the page as modified.
    connect(m_name, &QLineEdit::textEdited, this, &CBrothersMaintPage::OnBrotherFieldChanged);
    // clicked likewise stays silent on setChecked, which DoDataExchange uses to show a record.
    for (const DutyBox& duty : m_duties)
        connect(duty.box, &QCheckBox::clicked, this, &CBrothersMaintPage::OnBrotherFieldChanged);
    connect(m_import, &QPushButton::clicked, this, &CBrothersMaintPage::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CBrothersMaintPage::OnExport);
    connect(m_apply, &QPushButton::clicked, this, &CBrothersMaintPage::OnApplyChanges);
    connect(m_cancel, &QPushButton::clicked, this, &CBrothersMaintPage::OnCancelChanges);
    connect(m_new, &QPushButton::clicked, this, &CBrothersMaintPage::OnNewBrother);
    connect(m_delete, &QPushButton::clicked, this, &CBrothersMaintPage::OnDeleteBrother);
}

void CBrothersMaintPage::buildLayout() {
    m_lbBrothers->setObjectName(QStringLiteral("brothers"));
    // selectedRow looks at just the first selected item, which is enough while a single row can be
    // selected.
    m_lbBrothers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lbBrothers->setItemDelegate(new CTextSizeDelegate(m_lbBrothers));
    auto* listGroup = new QGroupBox(QStringLiteral("Brothers:"));
    listGroup->setObjectName(QStringLiteral("brothersGroup"));
    (new QVBoxLayout(listGroup))->addWidget(m_lbBrothers);

    m_name->setObjectName(QStringLiteral("brotherName"));
    // The limit of 50 characters holds for text set by the page as well as for typing.
    m_name->setMaxLength(NameLength);
    m_brotherGroup->setObjectName(QStringLiteral("brotherGroup"));
    (new QVBoxLayout(m_brotherGroup))->addWidget(m_name);

    // Tab order as the check boxes stand; the second and third custom duty last.
    const char* names[] = {"host",        "coHost", "chairman",      "interpreter",    "hospitality",
                           "conductorWT", "reader", "miscellaneous", "miscellaneous2", "miscellaneous3"};
    const char* captions[] = {"Host",
                              "Co-host",
                              "Chairman",
                              "Interpreter",
                              "Hospitality",
                              "Watchtower Conductor",
                              "Watchtower Reader"};
    const QStringList custom = CBrothersFile::CustomDutyLabels();
    m_assignmentsGroup->setObjectName(QStringLiteral("assignmentsGroup"));
    auto* boxes = new QVBoxLayout(m_assignmentsGroup);
    for (size_t i = 0; i < m_duties.size(); ++i) {
        // Fixed captions cover indexes 0 to 6 and the custom labels follow, so index 8 takes
        // custom label 1. value() gives an empty caption for a missing label, where plain indexing
        // would go out of range.
        const QString caption = i < 7 ? QString::fromLatin1(captions[i]) : custom.value(int(i) - 7);
        m_duties[i].box = new QCheckBox(caption);
        m_duties[i].box->setObjectName(QString::fromLatin1(names[i]));
        boxes->addWidget(m_duties[i].box);
    }
    // The stretch takes up the spare height, so the boxes stay together at the top.
    boxes->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(m_brotherGroup);
    right->addWidget(m_assignmentsGroup, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(listGroup, 1);
    top->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_import);
    buttons->addWidget(m_export);
    buttons->addWidget(separator(QFrame::VLine));
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(separator(QFrame::VLine));
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);

    // Installing this layout on the page makes the page the parent of the widgets in it, which
    // were created without one, so Qt deletes them along with the page.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(separator(QFrame::HLine));
    layout->addLayout(buttons);
}
