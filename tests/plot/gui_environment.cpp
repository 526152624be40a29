// SPDX-License-Identifier: Apache-2.0
// The painting needs a QGuiApplication (fonts); the tests run it on the
// offscreen platform, as varo-cli does.
#include <gtest/gtest.h>

#include "plot/plot_files.h"

namespace {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { gui_ = varo::plot::OffscreenGuiForPlots(); }
  void TearDown() override { gui_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> gui_;
};

[[maybe_unused]] ::testing::Environment* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
