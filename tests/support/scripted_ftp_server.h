// An FTP server on 127.0.0.1 that plays a script: what it answers to each command, how much of the
// file it sends and which final reply follows. For servers that misbehave in ways no real one does
// on purpose. One control connection at a time, each played from the start of the script.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct FtpScript {
    std::string greeting = "220 scripted\r\n";  // empty: the server never says anything
    // Replies by command word ("USER", "PASS", "REST" ...), each a complete reply with CR LF; words
    // not named get the usual answer (331, 230, 200, 350, 227, 213 with the file's size ...),
    // unknown words 502.
    std::map<std::string, std::string> replies;
    std::string file;         // what RETR sends
    std::string retrReply;    // empty: "150 Opening data connection."
    long sendBytes = -1;      // how many bytes RETR sends; -1: the file from the REST offset on
    bool ignoreRest = false;  // RETR sends from 0 whatever REST said
    std::string finalReply = "226 Transfer complete.\r\n";  // after RETR, STOR or APPE; empty: none
    bool closeAfterData = false;  // the control connection ends instead of a final reply
    // In active mode the server does not connect back but says this on the control connection.
    std::string activeRefusal;
    bool lfOnly = false;  // every line ends in LF alone
    // Runs on the server's thread once the first bytes of a STOR have arrived.
    std::function<void()> duringStor;
};

class ScriptedFtpServer {
  public:
    explicit ScriptedFtpServer(FtpScript script);
    ~ScriptedFtpServer();
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "ftp://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The command lines received on every connection so far, without CR LF.
    std::vector<std::string> commands() const;
    // What the last STOR received.
    std::string stored() const;

  private:
    void run();
    void serve(int control);
    bool handle(int control, const std::string& line);
    void transfer(int control, const std::string& word);
    void send_file(int data);
    int open_data_connection();
    void say(int control, std::string text) const;

    FtpScript script_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    int passiveListener_ = -1;
    std::string activeHost_;
    int activePort_ = 0;
    long restOffset_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::string stored_;
    std::thread thread_;
};
