#pragma once

// One control connection over libcurl, driven on the worker thread: every operation is one transfer of
// the multi interface, so that a kill wakes it at once; the connection stays open between transfers.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/net/ftp_session.h"

namespace platform::net::detail {

struct CurlApi;

class CurlFtp {
public:
    // folder is the current remote folder as the client knows it; it outlives a connection.
    CurlFtp(SharedState& state, std::string& folder);
    ~CurlFtp(); // sends QUIT on an open connection (at once refused after a kill)
    CurlFtp(const CurlFtp&) = delete;
    CurlFtp& operator=(const CurlFtp&) = delete;

    // Runs one operation and pushes its notes; false when it failed (ErrorTrap) or was killed.
    bool Execute(const Operation& operation);

    enum class Phase { Connecting, Talking, Transferring };

private:
    bool ChangeDir(const Operation& operation);
    bool GetDirListing(const Operation& operation);
    bool GetRemoteFile(const Operation& operation);
    bool Quit(const Operation& operation);
    void Configure(const ConnectionSettings& settings);
    CURLcode Perform();
    bool Fail(const Operation& operation, std::string text);
    bool FailCurl(const Operation& operation, CURLcode code, const std::string& subject);
    std::string FolderUrl(const std::string& folder) const;
    std::string Escape(const std::string& text) const;
    void Close();

    // libcurl's callbacks.
    static int OnDebug(CURL* handle, curl_infotype type, char* data, size_t size, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype purpose, struct curl_sockaddr* address);
    static int OnCloseSocket(void* self, curl_socket_t fd);
    static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);
    static size_t OnListingData(char* data, size_t size, size_t count, void* self);
    static size_t OnFileData(char* data, size_t size, size_t count, void* self);
    void ReplyBytes(std::string_view bytes);
    void ReplyLine(const std::string& line);
    void Log(std::string_view line) const;
    // The text with every occurrence of the account's password masked: a server may echo it in any reply.
    std::string Masked(std::string text) const;

    SharedState& state_;
    const CurlApi* curl_ = nullptr; // null when libcurl could not be loaded; loadError_ then says why
    std::string loadError_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    ConnectionSettings settings_;
    std::string& folder_;
    Phase phase_ = Phase::Connecting;
    int controlSocket_ = -1;
    bool controlOpenedPending_ = false;
    bool loggedIn_ = false; // the control connection has accepted the login
    std::chrono::steady_clock::time_point performStart_;
    std::chrono::steady_clock::time_point lastTalk_; // the last command sent or reply line received
    std::set<int> dataSockets_;
    std::string replyPartial_; // bytes of a line whose end has not come yet
    std::string replyPending_; // lines of a reply whose last line has not come yet
    std::string lastReply_;
    bool inFeat_ = false;
    bool featKnown_ = false;
    bool mlsd_ = false;
    // The sink of the running transfer.
    std::string listing_;
    bool listingTooLong_ = false;
    int file_ = -1;
    bool fileFailed_ = false;
    std::int64_t fileLimit_ = -1; // the listed size; negative: none
    std::int64_t fileWritten_ = 0;
    bool fileTooLong_ = false;
};

// The Turkish text of a failed transfer.
std::string CurlErrorText(const CurlApi& curl, CURLcode code, CurlFtp::Phase phase, const ConnectionSettings& settings,
                          const std::string& subject, const std::string& lastReply);

} // namespace platform::net::detail
