#include "batch/verify/scan_profile_grade.h"

#include <algorithm>
#include <cmath>

#include "batch/verify/grade_thresholds.h"

namespace tervona::verify {
namespace {

// A run of pixels on one side of the middle reflectance, [from, to), with
// its edges placed between pixels where the profile crosses the middle.
struct Run {
    int from, to;
    bool dark;
    double left, right;  // edges, pixel centres at x + 0.5
};

std::vector<Run> runsAbout(const std::vector<double>& reflectance, double middle) {
    std::vector<Run> runs;
    const int count = int(reflectance.size());
    double edge = 0;
    int from = 0;
    for (int x = 1; x <= count; ++x) {
        const bool dark = reflectance[std::size_t(from)] < middle;
        if (x < count && (reflectance[std::size_t(x)] < middle) == dark) continue;
        double next = count;
        if (x < count) {
            const double a = reflectance[std::size_t(x - 1)], b = reflectance[std::size_t(x)];
            next = x - 0.5 + (middle - a) / (b - a);
        }
        runs.push_back({from, x, dark, edge, next});
        edge = next;
        from = x;
    }
    return runs;
}

// The reflectance of a run: the darkest of a bar, the lightest of a space.
double reflectanceOf(const std::vector<double>& r, const Run& run) {
    const auto [low, high] = std::minmax_element(r.begin() + run.from, r.begin() + run.to);
    return run.dark ? *low : *high;
}

// The deepest dip into a run from both sides: a lighter spot in a bar
// between darker ones, a darker spot in a space between lighter ones. The
// slopes at its edges are no dips: nothing beyond them is on their side.
double nonUniformity(const std::vector<double>& r, const Run& run) {
    const double sign = run.dark ? -1 : 1;  // measure spaces' dips as bars' peaks
    std::vector<double> fromLeft(std::size_t(run.to - run.from)), fromRight(fromLeft.size());
    double best = -1e9;
    for (int x = run.from; x < run.to; ++x) fromLeft[std::size_t(x - run.from)] = best = std::max(best, sign * r[std::size_t(x)]);
    best = -1e9;
    for (int x = run.to - 1; x >= run.from; --x) fromRight[std::size_t(x - run.from)] = best = std::max(best, sign * r[std::size_t(x)]);
    double deepest = 0;
    for (int x = run.from; x < run.to; ++x) {
        const std::size_t i = std::size_t(x - run.from);
        deepest = std::max(deepest, std::min(fromLeft[i], fromRight[i]) - sign * r[std::size_t(x)]);
    }
    return deepest;
}

// The least margin of the widths of neighbouring elements, in modules, to
// half a module off their widths as drawn, over half a module.
double decodability(const std::vector<Run>& runs, const std::vector<int>& elements) {
    int modules = 0;
    for (int e : elements) modules += e;
    const double module = (runs[runs.size() - 2].right - runs[1].left) / modules;
    double least = 0.5;
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        const double measured = (runs[i + 2].right - runs[i + 1].left) / module;
        least = std::min(least, 0.5 - std::abs(measured - (elements[i] + elements[i + 1])));
    }
    return std::max(0.0, least / 0.5);
}

}  // namespace

ScanProfileGrade gradeScanProfile(const std::vector<double>& reflectance, const std::vector<int>& elements,
                                  bool decoded) {
    ScanProfileGrade result;
    const auto add = [&result](const char* name, Grade grade, double value) {
        result.parameters.push_back({name, grade, value});
    };
    const auto [low, high] = std::minmax_element(reflectance.begin(), reflectance.end());
    const double rmin = reflectance.empty() ? 0 : *low, rmax = reflectance.empty() ? 0 : *high;
    const double contrast = rmax - rmin;
    const std::vector<Run> runs = reflectance.empty() ? std::vector<Run>{} : runsAbout(reflectance, rmin + contrast / 2);
    // Quiet zone, the elements from a bar to a bar, quiet zone.
    const bool edges = contrast > 0 && elements.size() % 2 == 1 && runs.size() == elements.size() + 2 && !runs.front().dark;
    add("edge-determination", edges ? Grade::A : Grade::F, runs.empty() ? 0 : double(runs.size() - 1));
    if (!edges) return result;
    add("minimum-reflectance", rmin <= rmax / 2 ? Grade::A : Grade::F, rmin);
    add("symbol-contrast", atLeast(contrast, {70, 55, 40, 20}), contrast);
    double edgeContrast = contrast, defect = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) edgeContrast = std::min(edgeContrast, std::abs(reflectanceOf(reflectance, runs[i]) - reflectanceOf(reflectance, runs[i - 1])));
        defect = std::max(defect, nonUniformity(reflectance, runs[i]));
    }
    add("minimum-edge-contrast", edgeContrast >= 15 ? Grade::A : Grade::F, edgeContrast);
    add("modulation", atLeast(edgeContrast / contrast, {0.70, 0.60, 0.50, 0.40}), edgeContrast / contrast);
    add("defects", atMost(defect / contrast, {0.15, 0.20, 0.25, 0.30}), defect / contrast);
    const double v = decodability(runs, elements);
    add("decodability", atLeast(v, {0.62, 0.50, 0.37, 0.25}), v);
    add("decode", decoded ? Grade::A : Grade::F, decoded ? 1 : 0);
    result.overall = Grade::A;
    for (const GradedParameter& p : result.parameters) result.overall = std::min(result.overall, p.grade);
    return result;
}

Grade meanGrade(const std::vector<Grade>& grades) {
    if (grades.empty()) return Grade::F;
    double sum = 0;
    for (Grade g : grades) sum += int(g);
    return atLeast(sum / double(grades.size()), {3.5, 2.5, 1.5, 0.5});
}

}  // namespace tervona::verify
