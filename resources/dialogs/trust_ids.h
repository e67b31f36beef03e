// The controls of "HOSTKEY" and "CERTIFICATE", the questions about a server that the machine's
// records do not vouch for; No is IDCANCEL.
#pragma once

constexpr int IDC_TRUST_TEXT = 101;
constexpr int IDC_TRUST_ONCE = 102;
constexpr int IDC_TRUST_ALWAYS = 103;
