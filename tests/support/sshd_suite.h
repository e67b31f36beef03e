// One sshd peer shared by the tests of a suite, started before the first and stopped after the last.
#pragma once

#include "tests/support/peer_servers.h"

constexpr const char* SSHD_MISSING = "sshd is not installed, or the tests do not run as root";

template <class Base>
class SshdSuite : public Base {
  protected:
    static void SetUpTestSuite() { sshd = SshdPeer::start().release(); }
    static void TearDownTestSuite() {
        delete sshd;
        sshd = nullptr;
    }

    static inline SshdPeer* sshd = nullptr;
};
