/*
 * Wraps a workbook opener so that each source it makes shows the wait cursor from open() until
 * close() or destruction. Every other call goes straight to the wrapped source. The waiting_ flag
 * makes restore() pop the cursor override at most once per open(), whether open() returns, throws,
 * or the source is closed or destroyed.
 */
#include "app/wait_cursor_source.h"

#include <QCursor>
#include <QGuiApplication>

namespace tervona::app {
namespace {

// Shows the hourglass between open() and close(); restores it however open() ends.
class WaitCursorSource : public batch::BatchSource {
public:
    explicit WaitCursorSource(std::unique_ptr<batch::BatchSource> source) : source_(std::move(source)) {}
    ~WaitCursorSource() override { restore(); }

    std::optional<int> open() override {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        waiting_ = true;
        try {
            return source_->open();
        } catch (...) {
            // A throwing open() restores the cursor at once, and the cleared waiting_ keeps the
            // destructor from restoring it again.
            restore();
            throw;
        }
    }
    batch::BatchItem item(int k) override { return source_->item(k); }
    batch::SourceIdentity identity() const override { return source_->identity(); }
    void close() override {
        source_->close();
        restore();
    }

private:
    void restore() {
        if (!waiting_) return;
        waiting_ = false;
        QGuiApplication::restoreOverrideCursor();
    }

    std::unique_ptr<batch::BatchSource> source_;
    bool waiting_ = false;
};

}  // namespace

batch::WorkbookOpener withWaitCursor(batch::WorkbookOpener open) {
    return [open = std::move(open)](const QString& path) -> std::unique_ptr<batch::BatchSource> {
        return std::make_unique<WaitCursorSource>(open(path));
    };
}

}  // namespace tervona::app
