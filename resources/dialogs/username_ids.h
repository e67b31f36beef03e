// The controls of "USERNAME", which both the URL's and the login script's password questions
// open.
#pragma once

constexpr int IDC_PASSWORD = 109;
constexpr int IDC_PASSWORD_OK = 400;
constexpr int IDC_PASSWORD_CANCEL = 300;
