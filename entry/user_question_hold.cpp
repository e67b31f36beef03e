#include "entry/user_question_hold.h"

#include "platform/kernel/kernel.h"

UserQuestionHold::UserQuestionHold(Transfer& transfer) : transfer_(transfer) {
    ++transfer_.askingUser;
}

UserQuestionHold::~UserQuestionHold() {
    if (--transfer_.askingUser == 0) {
        // The bytes and the answer awaited (the handshake of AUTH TLS is one) count from the answer.
        transfer_.heldBackUntil = GetTickCount();
        transfer_.answerSince = transfer_.heldBackUntil;
    }
}
