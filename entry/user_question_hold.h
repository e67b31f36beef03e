// Waiting for the user is no stall: while a question of a transfer is open (a password, a host
// key, a certificate), its stall watch holds, and what it awaits counts again from the answer.
#pragma once

#include "entry/transfer.h"

class UserQuestionHold {
  public:
    explicit UserQuestionHold(Transfer& transfer);
    ~UserQuestionHold();
    UserQuestionHold(const UserQuestionHold&) = delete;
    UserQuestionHold& operator=(const UserQuestionHold&) = delete;

  private:
    Transfer& transfer_;
};
