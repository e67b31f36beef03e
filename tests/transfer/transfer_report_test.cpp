// What one run and its download report, as a front-end other than the progress window follows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/transfer.h"
#include "entry/transfer_report.h"
#include "resources/ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/test_transfer.h"
#include "transfer/run.h"
#include "transfer/run_phase.h"

namespace {

// Every report as one line, in order; the figures only as their last value.
class RecordedReport final : public TransferReport, public RunReport {
  public:
    std::vector<std::string> events;
    TransferFigures last;
    int figureReports = 0;

    void status(const std::string& text) override { note("status " + text); }
    void failureReason(const std::string& reason) override { note("reason " + reason); }
    void fileName(const std::string& name) override { note("name " + name); }
    void fileSize(const std::string& text) override { note("size " + text); }
    void figures(const TransferFigures& figures) override {
        last = figures;
        ++figureReports;
    }
    void exchange(bool sent, std::string_view line) override {
        note(std::string(sent ? "sent " : "got ") + std::string(line));
    }
    void opened(int mode) override { note("opened " + std::to_string(mode)); }
    void entryTaken(int index) override { note("entry " + std::to_string(index)); }
    void ended(const std::string& summary) override { note("ended " + summary); }
    void closed() override { note("closed"); }

  private:
    // A status said again in a row ("Receiving" with each refresh) is one event.
    void note(const std::string& event) {
        if (events.empty() || events.back() != event) {
            events.push_back(event);
        }
    }
};

class TransferReportTest : public AppFixture {
  protected:
    RecordedReport report;

    void follow() {
        FollowTransfers(&report);
        run.report = &report;
    }
};

TEST_F(TransferReportTest, a_download_reports_its_steps_figures_and_exchange_and_no_window_opens) {
    CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 4096\r\n\r\n" + std::string(4096, 'i'));
    write_receive_list({server.url("/index.htm")});
    ASSERT_NE(start(), nullptr);
    follow();
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(pump_until([] { return RunIsOpen() && !RunIsWorking(); }));
    EXPECT_EQ(modelessDialog, nullptr) << "the run is shown only where its report goes";
    PressRunButton();
    ASSERT_TRUE(pump_until([] { return !RunIsOpen(); }));

    const std::vector<std::string> expected{
        "opened 0",
        "name ",
        "entry 0",
        "status Connecting..",
        "status Connecting",
        "status Waiting for file..",
        "sent GET /index.htm HTTP/1.0",
        "name index.htm",
        "got HTTP/1.0 200 OK",
        "size 4096",
        "status Receiving",
        "status Done",
        "ended 1 received",
        "closed",
    };
    EXPECT_EQ(report.events, expected);
    EXPECT_EQ(report.last.bytes, 4096);
    EXPECT_EQ(report.last.fileSize, 4096);
    EXPECT_EQ(report.last.percent, 100);
    EXPECT_GE(report.figureReports, 1);
}

}  // namespace
