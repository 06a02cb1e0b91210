#pragma once

#include <stdexcept>
#include <string>

#include "batch/verify/print_grade.h"

namespace tervona::verify::testing {

// The parameter of `grade` named `name`; a test asking for one the grade
// does not have is a fault of the test.
inline const GradedParameter& parameter(const QualityGrade& grade, const std::string& name) {
    for (const GradedParameter& p : grade.parameters)
        if (p.name == name) return p;
    throw std::logic_error("no parameter " + name);
}

}  // namespace tervona::verify::testing
