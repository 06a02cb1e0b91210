#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tervona::print::testing {

// A cupsd of the test's own (scripts/private-cups.sh) with one queue whose
// jobs arrive as PDF files; CUPS_SERVER points this process at it. Stopped,
// with nothing left running, when the object goes. One per process: the
// print library keeps the server it first reached.
class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool started() const { return started_; }
    QString queue() const { return QStringLiteral("Tervona_PDF"); }

    // The PDFs of the jobs once `count` have arrived (waits up to 30 s), in job order.
    QStringList waitForJobs(int count) const;
    // Removes the PDFs of earlier jobs.
    void clearJobs() const;

    // Adds a queue on CUPS's Zebra ZPL driver at `dpi` with 4 x 5 in labels
    // as its default media, writing to a file device; false when CUPS
    // refuses it.
    bool addZplQueue(const QString& name, int dpi) const;
    // The printer's data of the queue's job once it has arrived (waits up
    // to 30 s), and removes it for the next job; empty when none came.
    QByteArray takeZplJob(const QString& name) const;

private:
    QTemporaryDir folder_;
    bool started_ = false;
    mutable int keptPages_ = 0;
};

// A suite that prints to one private cupsd, started for the whole suite; the
// jobs of earlier tests are cleared before each test.
class PrivateCupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { cups_ = new PrivateCups; }
    static void TearDownTestSuite() {
        delete cups_;
        cups_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(cups_->started()) << "private cupsd did not start";
        cups_->clearJobs();
    }
    static inline PrivateCups* cups_ = nullptr;
};

// The page size of a one-page PDF in points (pdfinfo).
QSizeF pdfPageSizePoints(const QString& pdf);

// The PDF's first page rendered at `dpi` (pdftoppm).
QImage renderPdf(const QString& pdf, int dpi);

// The QR Codes zbar reads in a part of a picture given in millimetres.
std::vector<std::string> qrCodesIn(const QImage& page, int dpi, QRectF millimetres);

}  // namespace tervona::print::testing
