#pragma once
// Names for the cases of parameterised tests, so that each reads Suite/Fixture.Check/WhatTheCaseIs.

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

/// Names each case by the name field of its parameter.
struct ByCaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

/// Names a case whose parameter is a version mode: "Version2".
inline std::string versionName(const ::testing::TestParamInfo<int>& info) {
    return "Version" + std::to_string(info.param);
}

} // namespace testsupport
