// Grading one scan across a row of bars: each parameter falls where its
// threshold says, on profiles of our own drawn from a Code 16K row.
#include "batch/verify/scan_profile_grade.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tervona::verify {
namespace {

// A Code 16K row: start pattern, a bar, five characters, stop pattern.
const std::vector<int> kRow = {3, 2, 1, 1, 1, 2, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 1,
                               1, 2, 1, 2, 2, 3, 1, 2, 1, 3, 2, 2, 3, 2, 1, 1};
constexpr int kQuietModules = 10;

struct Profile {
    std::vector<double> reflectance;
    std::vector<int> firstPixel;  // of each element
};

// The row at `pixels` a module, bars `bar` and spaces `space` in percent.
Profile profileOf(const std::vector<int>& elements, int pixels, double bar, double space) {
    Profile profile;
    profile.reflectance.assign(std::size_t(kQuietModules * pixels), space);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        profile.firstPixel.push_back(int(profile.reflectance.size()));
        profile.reflectance.insert(profile.reflectance.end(), std::size_t(elements[i] * pixels), i % 2 == 0 ? bar : space);
    }
    profile.reflectance.insert(profile.reflectance.end(), std::size_t(kQuietModules * pixels), space);
    return profile;
}

struct GradeCase {
    const char* name;
    std::function<Profile()> profile;
    bool decoded;
    const char* parameter;  // the one that decides
    Grade grade;
    Grade overall;
};

const GradeCase kCases[] = {
    {"Ideal", [] { return profileOf(kRow, 3, 5, 90); }, true, "symbol-contrast", Grade::A, Grade::A},
    {"GreyBars", [] { return profileOf(kRow, 3, 40, 90); }, true, "symbol-contrast", Grade::C, Grade::C},
    {"PaleBarsTooLightForTheirSpaces", [] { return profileOf(kRow, 3, 60, 95); }, true, "minimum-reflectance", Grade::F, Grade::F},
    {"DeepSpotInASpace",
     [] {
         Profile p = profileOf(kRow, 3, 5, 90);
         p.reflectance[std::size_t(p.firstPixel[9] + 3)] = 50;  // the middle of a space of two modules
         return p;
     },
     true, "defects", Grade::F, Grade::F},
    {"ShallowSpotInASpace",
     [] {
         Profile p = profileOf(kRow, 3, 5, 90);
         p.reflectance[std::size_t(p.firstPixel[9] + 3)] = 75;
         return p;
     },
     true, "defects", Grade::B, Grade::B},
    {"DimSpace",
     [] {
         Profile p = profileOf(kRow, 3, 5, 90);
         for (int x = 0; x < 3; ++x) p.reflectance[std::size_t(p.firstPixel[3] + x)] = 60;  // a space of one module
         return p;
     },
     true, "modulation", Grade::B, Grade::B},
    {"OneBarAPixelWide",
     [] {
         Profile p = profileOf(kRow, 4, 5, 90);
         p.reflectance[std::size_t(p.firstPixel[11])] = 5;  // a bar a quarter module into the space after it
         return p;
     },
     true, "decodability", Grade::B, Grade::B},
    {"MissingBar",
     [] {
         Profile p = profileOf(kRow, 3, 5, 90);
         for (int x = 0; x < 6; ++x) p.reflectance[std::size_t(p.firstPixel[8] + x)] = 90;
         return p;
     },
     true, "edge-determination", Grade::F, Grade::F},
    {"NotDecoded", [] { return profileOf(kRow, 3, 5, 90); }, false, "decode", Grade::F, Grade::F},
};

class ScanProfile : public ::testing::TestWithParam<GradeCase> {};

TEST_P(ScanProfile, GradesEachParameterByItsThresholds) {
    const GradeCase& c = GetParam();
    const ScanProfileGrade graded = gradeScanProfile(c.profile().reflectance, kRow, c.decoded);
    EXPECT_EQ(graded.overall, c.overall);
    const auto decisive = std::find_if(graded.parameters.begin(), graded.parameters.end(),
                                       [&c](const GradedParameter& p) { return std::string(p.name) == c.parameter; });
    ASSERT_NE(decisive, graded.parameters.end());
    EXPECT_EQ(decisive->grade, c.grade);
    // Nothing else falls lower than the parameter that decides.
    for (const GradedParameter& p : graded.parameters) EXPECT_GE(p.grade, c.grade) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Profiles, ScanProfile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScanProfileValues, IdealRowMeasuresItsOwnContrast) {
    const ScanProfileGrade graded = gradeScanProfile(profileOf(kRow, 3, 5, 90).reflectance, kRow, true);
    ASSERT_EQ(graded.parameters.size(), 8u);
    const double expected[] = {40, 5, 85, 85, 1, 0, 1, 1};  // edges, Rmin, SC, ECmin, MOD, defects, V, decode
    for (std::size_t i = 0; i < graded.parameters.size(); ++i)
        EXPECT_NEAR(graded.parameters[i].value, expected[i], 1e-9) << graded.parameters[i].name;
}

TEST(ScanProfileValues, EmptyScanHasNoEdges) {
    const ScanProfileGrade graded = gradeScanProfile({}, kRow, true);
    EXPECT_EQ(graded.overall, Grade::F);
    ASSERT_EQ(graded.parameters.size(), 1u);
    EXPECT_EQ(graded.parameters[0].grade, Grade::F);
}

TEST(ScanProfileValues, MeanGradeOfScans) {
    EXPECT_EQ(meanGrade({Grade::A, Grade::A, Grade::B}), Grade::A);
    EXPECT_EQ(meanGrade({Grade::A, Grade::B, Grade::C}), Grade::B);
    EXPECT_EQ(meanGrade({Grade::D, Grade::F}), Grade::D);
    EXPECT_EQ(meanGrade({Grade::F, Grade::F, Grade::D}), Grade::F);
    EXPECT_EQ(meanGrade({}), Grade::F);
}

}  // namespace
}  // namespace tervona::verify
