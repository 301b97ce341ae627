/*
 * Moves the choices for the away talks report between the application's stored settings, this
 * object's fields and the report's setup. LoadSettings fills the fields and replaces lists it
 * cannot use, and SaveSettings writes them back under the same keys. FillSetup copies them into a
 * setup, where the memo items shrink to the visible ones in their chosen order. A memo item is
 * known by its number throughout, which is its position in the list from MemoItemLabels.
 */
#include "AwayTalksSettings.h"

#include "AwayTalksSetup.h"
#include "LabelSettings.h"
#include "LumevoApp.h"
#include "Services.h"

#include <algorithm>

namespace {
const QString AwayTalksSection = QStringLiteral("AwayTalksSetup");
// The same order as in DefaultMemoOrder, written as a setting; the two have to be changed
// together.
const QString AwayTalksDefaultOrder = QStringLiteral("5 6 0 1 2 3 4 7 8 9 10 11 12");
const QString AwayTalksDefaultVisible = QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0");
constexpr int AwayTalksCoordinatorId = 5010;

// Each part falls back by itself: with only a month of 3 stored and a fallback of 20 May 2024, the
// result is 20 March 2024. Parts that name no real day give an invalid date.
QDate AwayTalksStoredDate(const CLumevoApp& app, const QString& prefix, const QDate& fallback) {
    const auto part = [&](const char* name, int current) {
        const int stored = app.GetNumberSetting(AwayTalksSection, prefix + QLatin1String(name), -1);
        return stored == -1 ? current : stored;
    };
    return QDate(part("Year", fallback.year()), part("Month", fallback.month()), part("Day", fallback.day()));
}

// An invalid date is stored as -1 in its three parts, which AwayTalksStoredDate reads as not
// stored, so the next load uses the fallback.
void AwayTalksStoreDate(CLumevoApp& app, const QString& prefix, const QDate& date) {
    app.SetNumberSetting(AwayTalksSection, prefix + QStringLiteral("Day"), date.isValid() ? date.day() : -1);
    app.SetNumberSetting(AwayTalksSection, prefix + QStringLiteral("Month"),
                         date.isValid() ? date.month() : -1);
    app.SetNumberSetting(AwayTalksSection, prefix + QStringLiteral("Year"),
                         date.isValid() ? date.year() : -1);
}

// A flag that was never stored reads as off, and any number but 0 as on.
bool AwayTalksFlag(const CLumevoApp& app, const char* name) {
    return app.GetNumberSetting(AwayTalksSection, QLatin1String(name), 0) != 0;
}

void AwayTalksStoreFlag(CLumevoApp& app, const char* name, bool value) {
    app.SetNumberSetting(AwayTalksSection, QLatin1String(name), value ? 1 : 0);
}

QList<int> AwayTalksNumbers(const QList<uint>& values) {
    return QList<int>(values.begin(), values.end());
}
} // namespace

// The keys stand in the order of the label numbers, because loading and saving use the number as
// index. Renaming a key would lose the text stored under the old one. A number out of range gives
// an empty key.
QString CAwayTalksSettings::LabelKey(int label) {
    static const char* const keys[LabelCount] = {"LabelTitle", "LabelBrother", "LabelTalkNo", "LabelTheme",
                                                 "LabelCong",  "LabelTime",    "LabelDate",   "ReportTitle"};
    return label >= 0 && label < LabelCount ? QLatin1String(keys[label]) : QString();
}

QList<uint> CAwayTalksSettings::DefaultMemoOrder() {
    return {5, 6, 0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
}

// The order of this list gives the stored item numbers their meaning. Moving an entry would make
// saved MemoOrder and MemoVisible lists point to other memos.
QStringList CAwayTalksSettings::MemoItemLabels(const CLumevoApp& app) {
    QStringList congregation, coordinator;
    GetMemoLabels(QStringLiteral("CongMem"), congregation, false);
    GetMemoLabels(QStringLiteral("CoordMem"), coordinator, false);
    QStringList labels = congregation;
    labels << app.LoadString(AwayTalksCoordinatorId) << GetNotesLabel(QStringLiteral("CongMem"), false)
           << GetNotesLabel(QStringLiteral("CoordMem"), false) << coordinator;
    return labels;
}

void CAwayTalksSettings::LoadSettings() {
    // The clock is read once, so that the two fallback dates are a day apart even when midnight
    // passes during the load.
    const QDateTime now = CServices::clock().now();
    StartDate = AwayTalksStoredDate(m_app, QStringLiteral("From"), now.date());
    EndDate = AwayTalksStoredDate(m_app, QStringLiteral("To"), now.addDays(1).date());
    // A range that runs backwards is cut to two days: 10 June to 5 June becomes 10 June to 11
    // June. Equal dates are left as they are, and an invalid date is not compared.
    if (StartDate.isValid() && EndDate.isValid() && EndDate < StartDate) EndDate = StartDate.addDays(1);

    ShowHorzGrid = AwayTalksFlag(m_app, "ShowHorzGrid");
    ShowVertGrid = AwayTalksFlag(m_app, "ShowVertGrid");
    DisplayAll = AwayTalksFlag(m_app, "DisplayAll");
    CreateAwaySlips = AwayTalksFlag(m_app, "CreateAwaySlips");
    HighlightTentative = AwayTalksFlag(m_app, "HighlightTentative");
    // The colour is stored as a signed number; the casts here and in SaveSettings carry its 32
    // bits over unchanged.
    TentativeTextColourCR =
        quint32(m_app.GetNumberSetting(AwayTalksSection, QStringLiteral("TentativeTextColourCR"),
                                       int(CAwayTalksSetup::DefaultTentativeColour)));
    TalkParenthesis = AwayTalksFlag(m_app, "TalkParenthesis");

    for (int label = 0; label < LabelCount; ++label)
        Labels[size_t(label)] = m_app.GetDefaultLabel(AwayTalksSection, LabelKey(label));

    // A number outside the items would name no memo field, so such a list is not used.
    QList<int> order;
    m_app.GetNumberListSetting(AwayTalksSection, QStringLiteral("MemoOrder"), order, AwayTalksDefaultOrder);
    // The list is taken whole or not at all: one that is a number short is replaced by the default
    // order, not filled up.
    const bool orderUsable =
        order.size() == MemoItemCount &&
        std::all_of(order.begin(), order.end(), [](int item) { return item >= 0 && item < MemoItemCount; });
    MemoOrder = orderUsable ? QList<uint>(order.begin(), order.end()) : DefaultMemoOrder();

    QList<int> visible;
    m_app.GetNumberListSetting(AwayTalksSection, QStringLiteral("MemoVisible"), visible,
                               AwayTalksDefaultVisible);
    // The flags go by item number and not by place in MemoOrder. A list of the wrong length cannot
    // be matched to the items, so each item is then hidden.
    MemoVisible = visible.size() == MemoItemCount ? QList<uint>(visible.begin(), visible.end())
                                                  : QList<uint>(MemoItemCount, 0);
}

// The keys have to match those in LoadSettings, since a value saved under another name would come
// back as its default.
void CAwayTalksSettings::SaveSettings() const {
    AwayTalksStoreDate(m_app, QStringLiteral("From"), StartDate);
    AwayTalksStoreDate(m_app, QStringLiteral("To"), EndDate);
    AwayTalksStoreFlag(m_app, "ShowHorzGrid", ShowHorzGrid);
    AwayTalksStoreFlag(m_app, "ShowVertGrid", ShowVertGrid);
    AwayTalksStoreFlag(m_app, "DisplayAll", DisplayAll);
    AwayTalksStoreFlag(m_app, "CreateAwaySlips", CreateAwaySlips);
    AwayTalksStoreFlag(m_app, "HighlightTentative", HighlightTentative);
    AwayTalksStoreFlag(m_app, "TalkParenthesis", TalkParenthesis);
    m_app.SetNumberSetting(AwayTalksSection, QStringLiteral("TentativeTextColourCR"),
                           int(TentativeTextColourCR));
    for (int label = 0; label < LabelCount; ++label)
        m_app.SetDefaultLabel(AwayTalksSection, LabelKey(label), Labels[size_t(label)]);
    m_app.WriteNumberListSetting(AwayTalksSection, QStringLiteral("MemoOrder"), AwayTalksNumbers(MemoOrder));
    m_app.WriteNumberListSetting(AwayTalksSection, QStringLiteral("MemoVisible"),
                                 AwayTalksNumbers(MemoVisible));
}

void CAwayTalksSettings::FillSetup(CAwayTalksSetup* setup) const {
    if (!setup) return;
    // An invalid date reaches the setup as -1 in its three parts, the same mark the stored
    // settings use.
    setup->FromDay = StartDate.isValid() ? StartDate.day() : -1;
    setup->FromMonth = StartDate.isValid() ? StartDate.month() : -1;
    setup->FromYear = StartDate.isValid() ? StartDate.year() : -1;
    setup->ToDay = EndDate.isValid() ? EndDate.day() : -1;
    setup->ToMonth = EndDate.isValid() ? EndDate.month() : -1;
    setup->ToYear = EndDate.isValid() ? EndDate.year() : -1;
    setup->ShowHorzGrid = ShowHorzGrid;
    setup->ShowVertGrid = ShowVertGrid;
    setup->DisplayAll = DisplayAll;
    setup->CreateAwaySlips = CreateAwaySlips;
    setup->HighlightTentative = HighlightTentative;
    setup->TentativeTextColourCR = TentativeTextColourCR;
    setup->TalkParenthesis = TalkParenthesis;
    setup->LabelTitle = Labels[Title];
    setup->LabelBrother = Labels[Brother];
    setup->LabelTalkNo = Labels[TalkNo];
    setup->LabelTheme = Labels[Theme];
    setup->LabelCong = Labels[Cong];
    setup->LabelTime = Labels[Time];
    setup->LabelDate = Labels[Date];
    setup->ReportTitle = Labels[ReportTitle];

    // The labels are fetched at each call, so the setup gets their present wording.
    const QStringList labels = MemoItemLabels(m_app);
    setup->MemoOrder.clear();
    setup->MemoTexts.clear();
    // With the order 5, 6, 0 and only items 0 and 6 visible, the setup gets 6, 0. Both lists grow
    // by one in each pass that is not skipped, so one index names the same memo in MemoOrder and
    // MemoTexts.
    for (const uint item : MemoOrder) {
        // The range is checked before the number is used as an index; MemoVisible is asked by
        // item, and a flag missing from it counts as hidden.
        if (item >= uint(MemoItemCount) || MemoVisible.value(qsizetype(item)) == 0) continue;
        setup->MemoOrder.push_back(item);
        // An item without a label adds an empty text, which keeps the two lists equally long.
        // CAwayTalkSlipLayout::Lines pairs these texts with a row's memo values by index.
        setup->MemoTexts.push_back(labels.value(qsizetype(item)));
    }
}
