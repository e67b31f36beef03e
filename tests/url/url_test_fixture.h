// URL tests parse as the New dialog does without login scripts, and leave the settings as they were.
#pragma once

#include <gtest/gtest.h>

#include "settings/settings.h"

class UrlWithoutScriptsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = settings;
        settings.UseFTPScript = 0;
        settings.UseHTTPScript = 0;
    }
    void TearDown() override { settings = saved_; }

  private:
    Settings saved_;
};
