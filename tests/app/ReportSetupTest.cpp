/*
 * Checks that DeleteReportSetup destroys a record held by a base class pointer as the class it
 * really is, sets the caller's pointer to null and accepts one that is null already.
 */
#include "ReportSetup.h"
#include "LumevoApp.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// A setup record with lists, as the congregations report keeps.
class CountedSetup : public CReportSetup {
public:
    explicit CountedSetup(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedSetup() override { ++m_destroyed; }
    QStringList congregations{QStringLiteral("North"), QStringLiteral("South")};
    QList<quint32> ids{1, 2, 3};

private:
    // Refers to the test's own counter, because the object is gone by the time the count is read.
    int& m_destroyed;
};
} // namespace

TEST(ReportSetupTest, DeleteDestroysTheRecordAsItsOwnClass) {
    int destroyed = 0;
    std::unique_ptr<CReportSetup> setup = std::make_unique<CountedSetup>(destroyed);
    CLumevoApp::DeleteReportSetup(setup);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(setup, nullptr);

    CLumevoApp::DeleteReportSetup(setup); // nothing to delete
    EXPECT_EQ(destroyed, 1);
}
