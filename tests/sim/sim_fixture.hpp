// A scenario runner in a fresh, empty working folder of its own, so no CFG.INI from another run
// is read and none is left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/scenario.hpp"

namespace drownlight::testing {

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "drownlight-sim-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::filesystem::current_path(folder_);
        run = std::make_unique<ScenarioRunner>();
    }
    void TearDown() override {
        run.reset();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // A whole scenario on a fresh runner, as drownlight-sim runs it.
    struct Outcome {
        int status;
        std::string out, err;
    };
    Outcome RunScript(const std::string& script) {
        run = std::make_unique<ScenarioRunner>();
        std::istringstream in(script);
        std::ostringstream out, err;
        const int status = run->Run(in, out, err);
        return {status, out.str(), err.str()};
    }

    std::unique_ptr<ScenarioRunner> run;

  private:
    std::filesystem::path previous_, folder_;
};

}  // namespace drownlight::testing
