// The controls of "ABOUT" that the box fills in when it opens.
#pragma once

constexpr int IDC_ABOUT_MODE = 140;
constexpr int IDC_ABOUT_MEMORY = 120;
constexpr int IDC_ABOUT_RESOURCES = 130;
