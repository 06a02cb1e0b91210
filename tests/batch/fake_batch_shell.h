#pragma once

// A run's program around it, as the batch tests script it: a source of
// items "c1", "c2", ..., an output and a shell that record every step.
#include <QImage>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

#include "batch/batch_error.h"
#include "batch/batch_run.h"
#include "batch/item_selection.h"
#include "batch/label_output.h"
#include "batch/output_error.h"

namespace tervona::batch::testing {

// Items "c1", "c2", ... named "n1", "n2", ..., with the copies given (else
// 1); records what the run asks of it.
class FakeSource : public BatchSource {
public:
    FakeSource(QStringList& steps, int count, std::map<int, int> copies)
        : steps_(steps), count_(count), copies_(std::move(copies)) {}
    std::optional<int> open() override {
        steps_ << "open";
        return count_;
    }
    BatchItem item(int k) override {
        const auto copies = copies_.find(k);
        return {"c" + QString::number(k), "n" + QString::number(k), {}, false,
                copies == copies_.end() ? 1 : copies->second};
    }
    void close() override { steps_ << "close"; }
    SourceIdentity identity() const override { return {"fake", QString::number(count_)}; }

private:
    QStringList& steps_;
    int count_;
    std::map<int, int> copies_;
};

class FakeOutput : public LabelOutput {
public:
    explicit FakeOutput(QStringList& steps) : steps_(steps) {}
    void put(const OutputLabel& label) override {
        if (label.itemNumber == failAt) throw OutputError("无法创建文件：" + label.picturePath + ".png");
        steps_ << QString("put %1 %2%3").arg(label.itemNumber).arg(label.picturePath, label.lastItem ? " last" : "");
    }
    void finish() override { steps_ << "finish"; }
    void abandon() override { steps_ << "abandon"; }
    int failAt = 0;

private:
    QStringList& steps_;
};

class FakeShell : public BatchShell {
public:
    void prepare() override {
        steps << "prepare";
        if (prepareFails) throw BatchError("sheet size", BatchError::Icon::Warning);
    }
    std::optional<QString> resolveOutputFolder() override {
        steps << "folder";
        return folder;
    }
    std::unique_ptr<BatchSource> chooseSource() override {
        steps << "source";
        if (count < 0) return nullptr;
        return std::make_unique<FakeSource>(steps, count, copies);
    }
    std::optional<ItemSelection> chooseItems(int) override { return choice; }
    void startProgress(int n) override { steps << QString("progress 0/%1").arg(n); }
    bool cancelRequested() override { return ++asked == cancelAt; }
    void applyItem(const BatchItem& item) override { steps << "apply " + item.content; }
    void makeLabel(int k, const QString& path, bool last) override {
        if (k == refuseAt) throw BatchError(QStringLiteral("所选条码类型不能编码这个内容"));
        output_.put({picture, k, path, label::PictureType::Png, last});
    }
    void advanceProgress(int done, int n) override { steps << QString("progress %1/%2").arg(done).arg(n); }
    LabelOutput& output() override { return output_; }

    QStringList steps;
    std::optional<QString> folder = "/out/";
    int count = 2;  // -1: no source chosen
    int cancelAt = 0, refuseAt = 0, asked = 0;
    bool prepareFails = false;
    std::map<int, int> copies;             // item -> copies, for items not 1
    std::optional<ItemSelection> choice;  // nothing: every item
    QImage picture;
    FakeOutput output_{steps};
};

}  // namespace tervona::batch::testing
