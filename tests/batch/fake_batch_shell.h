#pragma once

// A run's program around it, as the batch tests script it: a source of
// items "c1", "c2", ..., an output and a shell that record every step.
#include <QImage>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

#include "batch/batch_run.h"
#include "batch/item_selection.h"
#include "batch/run_plan.h"
#include "label/label_error.h"
#include "label/label_output.h"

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

class FakeOutput : public label::LabelOutput {
public:
    explicit FakeOutput(QStringList& steps) : steps_(steps) {}
    void put(const label::OutputLabel& label) override {
        if (label.itemNumber == failAt)
            throw label::LabelError("无法创建文件：" + label.picturePath + ".png", label::LabelError::Kind::Output);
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
    int prepare() override {
        steps << "prepare";
        if (prepareFails) throw label::LabelError("sheet size", label::LabelError::Icon::Warning);
        return 0;
    }
    std::optional<QString> chooseFolder() {
        steps << "folder";
        return folder;
    }
    virtual std::unique_ptr<BatchSource> chooseSource() {
        steps << "source";
        if (count < 0) return nullptr;
        return std::make_unique<FakeSource>(steps, count, copies);
    }
    std::optional<ItemSelection> chooseItems(int) override { return choice; }
    void startProgress(int n) override { steps << QString("progress 0/%1").arg(n); }
    bool cancelRequested() override { return ++asked == cancelAt; }
    void applyItem(const BatchItem& item) override { steps << "apply " + item.content; }
    void makeLabel(int k, const QString& path, bool last) override {
        if (k == refuseAt) throw label::LabelError(QStringLiteral("所选条码类型不能编码这个内容"));
        output_.put({picture, k, path, label::PictureType::Png, last});
    }
    void advanceProgress(int done, int n) override { steps << QString("progress %1/%2").arg(done).arg(n); }
    virtual label::LabelOutput& output() { return output_; }

    // The plan of a run to label files (`writesFiles`) or to the printer,
    // with this shell's folder, source and output.
    std::unique_ptr<RunPlan> plan(bool writesFiles);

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

// Hands every call on to the shell's output, which the tests keep in reach.
class ShellOutput : public label::LabelOutput {
public:
    explicit ShellOutput(FakeShell& shell) : shell_(shell) {}
    void prepare(int width) override { shell_.output().prepare(width); }
    bool takesChecks() const override { return shell_.output().takesChecks(); }
    void put(const label::OutputLabel& label) override { shell_.output().put(label); }
    void finish() override { shell_.output().finish(); }
    void abandon() override { shell_.output().abandon(); }

private:
    FakeShell& shell_;
};

inline std::unique_ptr<RunPlan> FakeShell::plan(bool writesFiles) {
    auto plan = std::make_unique<RunPlan>(writesFiles ? label::Destination::LabelFiles : label::Destination::Printer,
                                          CheckChoice{}, std::make_unique<ShellOutput>(*this));
    plan->setFolder([this] { return chooseFolder(); });
    plan->setSource([this] { return chooseSource(); });
    return plan;
}

// The run with `shell` and its plan.
inline BatchOutcome runBatch(FakeShell& shell, bool writesFiles, label::OperatorDialogs& dialogs,
                             const ResumePoint& resume = {}, RunJournal* journal = nullptr) {
    const std::unique_ptr<RunPlan> plan = shell.plan(writesFiles);
    return batch::runBatch(*plan, shell, dialogs, resume, journal);
}

}  // namespace tervona::batch::testing
