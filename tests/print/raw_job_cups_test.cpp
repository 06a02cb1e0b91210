// Raw jobs that a real CUPS does not take: the error names the printer and
// nothing arrives at the device.
#include <gtest/gtest.h>

#include <QProcess>

#include "label/label_error.h"
#include "print/cups/raw_job.h"
#include "tests/print/private_cups.h"

namespace tervona::print {
namespace {

class RawJobCups : public testing::PrivateCupsTest {
protected:
    // Returns the error text, or an empty string when the job is accepted, so a startsWith check
    // fails then.
    QString refusal(const QString& printer) {
        try {
            sendRawJob(printer, "^XA^XZ\n");
        } catch (const label::LabelError& error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }
};

TEST_F(RawJobCups, AQueueThatHasGoneIsNamed) {
    EXPECT_TRUE(refusal("Gone_Queue").startsWith("找不到打印机“Gone_Queue”")) << refusal("Gone_Queue").toStdString();
    // A count of 0 returns at once with whatever PDFs exist, so empty shows nothing reached the
    // device.
    EXPECT_TRUE(cups_->waitForJobs(0).isEmpty());
}

TEST_F(RawJobCups, AQueueNotAcceptingJobsIsNamedWithItsReason) {
    ASSERT_EQ(QProcess::execute("cupsreject", {"-r", "paused", cups_->queue()}), 0);
    const QString message = refusal(cups_->queue());
    // The queue is shared by the whole suite, so it is reopened before the checks can end the
    // test.
    QProcess::execute("cupsaccept", {cups_->queue()});
    EXPECT_TRUE(message.startsWith("打印机“Tervona_PDF”打印失败，打印已停止。\r")) << message.toStdString();
    EXPECT_TRUE(cups_->waitForJobs(0).isEmpty());
}

TEST_F(RawJobCups, AnAcceptedJobArrivesByteForByte) {
    // The explicit length keeps the embedded NUL byte, where a C-string constructor would stop.
    const QByteArray bytes("^XA^PW8^LL1^FO0,0^GFA,1,1,1,8^FS^XZ\n\x00\xff", 37);
    ASSERT_NO_THROW(sendRawJob(cups_->queue(), bytes));
    const QStringList jobs = cups_->waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    QFile file(jobs[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

}  // namespace
}  // namespace tervona::print
