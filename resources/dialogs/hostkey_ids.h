// The controls of "HOSTKEY", the question about an SSH server's key; No is IDCANCEL.
#pragma once

constexpr int IDC_HOSTKEY_TEXT = 101;
constexpr int IDC_HOSTKEY_ONCE = 102;
constexpr int IDC_HOSTKEY_ALWAYS = 103;
