/*
 * Runs the update client's FTP operations (change folder, list a folder, fetch a file, quit) on
 * one libcurl easy handle, driven through a multi handle one blocking Perform at a time. Execute
 * dispatches an Operation to its method. That method configures the handle afresh, performs the
 * transfer and ends the operation through SharedState's Finish. Meanwhile the callbacks push the
 * conversation and the opening and closing of data connections as notes, and report download
 * progress. SharedState is shared under its mutex: its killed flag aborts transfers and refuses
 * new sockets, and its socket set holds every socket libcurl opened through this object. The class
 * also tracks the control socket, the login, the answer to FEAT, and the current folder, which is
 * the caller's string.
 */
#include "platform/net/curl_ftp.h"

#include "platform/clock/clock.h"
#include "platform/net/curl_library.h"
#include "platform/net/listing_parser.h"
#include "platform/os/debug_output.h"
#include "platform/text/chars.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::net::detail {

namespace {

// A listing beyond this is no listing of an update folder; the limit keeps a runaway server from filling
// the memory.
constexpr std::size_t kMaxListingBytes = 64u << 20;
// Passed as CURLOPT_BUFFERSIZE, the size of libcurl's receive buffer.
constexpr long kBufferBytes = 512L * 1024L;
// Stands in for the password wherever it would otherwise reach the log, the notes or an error
// text.
constexpr const char* kPasswordMask = "********";
constexpr int kPollMs = 10;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Upper-cases only ASCII letters of the text. The prefix must already be upper case, as
        // the callers' "PASS ", "FEAT", "MLST" and "MLSD" are.
        const char a = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        if (a != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool IsReplyEnd(std::string_view line) {
    // A final reply line has three digits followed by a space or a line end. "211-Features:"
    // continues a reply, while "211 End" ends it.
    return line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])) &&
           (line[3] == ' ' || line[3] == '\r' || line[3] == '\n');
}

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.pop_back();
    }
    return text;
}

bool IsPlainFileName(const std::string& name) {
    // Refuses empty, "." and "..", and any name with a slash, backslash or colon, so the name can
    // only mean a file in the current folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

std::string JoinFolder(const std::string& current, const std::string& folder) {
    if (folder.empty()) {
        return current;
    }
    // A leading slash makes the folder absolute and replaces the current one.
    if (folder.front() == '/') {
        return folder;
    }
    // current must not be empty here, because back() is read. "/pub" with "upd" and "/pub/" with
    // "upd" both give "/pub/upd".
    return current.back() == '/' ? current + folder : current + "/" + folder;
}

// The hidden name beside the target: the folder listings of the install pass hidden files by.
std::string PartialPath(const std::string& localPath) {
    const std::size_t slash = localPath.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // "/opt/x/app.bin" gives "/opt/x/.app.bin.part", and a bare "app.bin" gives ".app.bin.part".
    return localPath.substr(0, start) + "." + localPath.substr(start) + ".part";
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A write interrupted by a signal is retried. After a short write the pointer moves on and
        // the loop writes the rest.
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

CurlFtp::CurlFtp(SharedState& state, std::string& folder) : state_(state), folder_(folder) {
    const CurlLibrary& library = Curl();
    // Without the library, curl_ stays null and only loadError_ is kept; Execute then fails every
    // operation except Quit with that text.
    curl_ = library.Api();
    if (curl_ == nullptr) {
        loadError_ = library.Error();
        return;
    }
    multi_ = curl_->multi_init();
    easy_ = curl_->easy_init();
    std::lock_guard lock(state_.mutex);
    // Publishes the handles to the users of SharedState, under its mutex.
    state_.multi = multi_;
    state_.curl = curl_;
}

CurlFtp::~CurlFtp() {
    Close();
}

void CurlFtp::Close() {
    // A second call, or a call after a failed load, finds multi_ null and does nothing.
    if (multi_ == nullptr) {
        return;
    }
    {
        std::lock_guard lock(state_.mutex);
        // Cleared under the lock before the cleanup, so no reader of SharedState gets a handle
        // that is about to be freed.
        state_.multi = nullptr;
    }
    // The connection cache of the multi handle says QUIT and closes the control connection.
    curl_->multi_cleanup(multi_);
    curl_->easy_cleanup(easy_);
    multi_ = nullptr;
    easy_ = nullptr;
}

void CurlFtp::Log(std::string_view line) const {
    // Only LogLevel::All writes the conversation; Fail writes errors at every level except None.
    if (settings_.log == LogLevel::All) {
        platform::os::DebugOutput("[FTP] " + Masked(std::string(line)));
    }
}

std::string CurlFtp::Masked(std::string text) const {
    const std::string& secret = settings_.password;
    if (secret.empty()) {
        return text;
    }
    // The search resumes after the mask, so a password that occurs inside the mask cannot make the
    // loop run forever.
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
        text.replace(at, secret.size(), kPasswordMask);
        at += std::char_traits<char>::length(kPasswordMask);
    }
    return text;
}

bool CurlFtp::Fail(const Operation& operation, std::string text) {
    // Masked before it is logged and before it goes into the note, so the password reaches
    // neither.
    text = Masked(std::move(text));
    if (settings_.log != LogLevel::None) {
        platform::os::DebugOutput("[FTP] Hata (" + std::string(OperationName(operation.kind)) + "): " + text);
    }
    Note note;
    note.kind = Note::Kind::Error;
    note.text = std::move(text);
    note.operation = OperationName(operation.kind);
    // Every failure ends the operation with an error note. The false it returns lets callers
    // simply return Fail.
    state_.Finish(std::move(note), true);
    return false;
}

bool CurlFtp::FailCurl(const Operation& operation, CURLcode code, const std::string& subject) {
    {
        std::lock_guard lock(state_.mutex);
        // After a kill the failure is neither logged nor noted; the caller only gets false.
        if (state_.killed) {
            return false;
        }
    }
    // Until the login has been accepted the connect limit (from the start) runs beside the reply limit (from
    // the last command or reply); the text names the one that ran out first.
    Phase phase = phase_;
    // With connect 10 s and reply 30 s, a start at 0 and a last reply at 2 s, the connect limit
    // ends at 10 s, before the reply limit at 32 s. The timeout is therefore named as a failed
    // connection.
    if (code == CURLE_OPERATION_TIMEDOUT && phase == Phase::Talking && !loggedIn_ &&
        performStart_ + settings_.limits.connect <= lastTalk_ + settings_.limits.reply) {
        phase = Phase::Connecting;
    }
    return Fail(operation, CurlErrorText(*curl_, code, phase, settings_, subject, lastReply_));
}

bool CurlFtp::Execute(const Operation& operation) {
    // Each operation brings its own settings; Log, Masked, Configure and the error texts read this
    // copy.
    settings_ = operation.settings;
    if (settings_.host.empty()) {
        return Fail(operation, "Güncelleme sunucusunun adresi kurulum ayarlarında yok");
    }
    // Any non-zero mode is refused before a connection is made; Configure always asks for no TLS.
    if (settings_.sslMode != 0) {
        return Fail(operation, "Şifreli (TLS) bağlantı kurulamıyor: bu istemci yalnızca düz FTP konuşur");
    }
    // Without the library nothing was ever connected, so a QUIT has nothing to close.
    if (curl_ == nullptr && operation.kind != OperationKind::Quit) {
        return Fail(operation, loadError_);
    }
    switch (operation.kind) {
    case OperationKind::ChangeDir:
        return ChangeDir(operation);
    case OperationKind::GetDirListing:
        return GetDirListing(operation);
    case OperationKind::GetRemoteFile:
        return GetRemoteFile(operation);
    case OperationKind::Quit:
        break;
    }
    // Also reached without the library: with no control socket and no multi handle, Quit only
    // reports done.
    return Quit(operation);
}

std::string CurlFtp::Escape(const std::string& text) const {
    // The library returns a freshly allocated string or null, and it is freed with the library's
    // own free.
    char* escaped = curl_->easy_escape(easy_, text.data(), static_cast<int>(text.size()));
    std::string result = escaped ? escaped : "";
    curl_->free(escaped);
    return result;
}

// "%2F" makes the folder absolute: libcurl then changes to it with one CWD from the root.
std::string CurlFtp::FolderUrl(const std::string& folder) const {
    // An IPv6 literal contains colons and must be bracketed in a URL, so "::1" becomes "[::1]".
    const std::string host =
        settings_.host.find(':') != std::string::npos ? "[" + settings_.host + "]" : settings_.host;
    std::string url = "ftp://" + host + ":" + std::to_string(settings_.port) + "/%2F";
    std::size_t pos = 0;
    bool first = true;
    // Each non-empty segment between slashes is escaped separately, and doubled or edge slashes
    // disappear. "/a//b c" ends the URL in "/%2Fa/b%20c/".
    while (pos <= folder.size()) {
        std::size_t slash = folder.find('/', pos);
        if (slash == std::string::npos) {
            slash = folder.size();
        }
        if (slash > pos) {
            if (!first) {
                url += '/';
            }
            url += Escape(folder.substr(pos, slash - pos));
            first = false;
        }
        pos = slash + 1;
    }
    return url + "/";
}

void CurlFtp::Configure(const ConnectionSettings& settings) {
    CURL* e = easy_;
    // The reset drops the previous operation's options (custom request, write callback, NOBODY)
    // before this one sets its own.
    curl_->easy_reset(e);
    curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    // Verbose mode is what makes libcurl pass the commands and replies to OnDebug. They feed the
    // log, the notes, the phase and the FEAT detection.
    curl_->easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_->easy_setopt(e, CURLOPT_DEBUGFUNCTION, &CurlFtp::OnDebug);
    curl_->easy_setopt(e, CURLOPT_DEBUGDATA, this);
    // Opening and closing sockets here lets the class tell the control socket from data sockets
    // and keep SharedState's set current.
    curl_->easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &CurlFtp::OnOpenSocket);
    curl_->easy_setopt(e, CURLOPT_OPENSOCKETDATA, this);
    curl_->easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &CurlFtp::OnCloseSocket);
    curl_->easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);
    // Progress callbacks are off unless NOPROGRESS is 0. OnProgress reports the download and
    // aborts the transfer after a kill.
    curl_->easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_->easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &CurlFtp::OnProgress);
    curl_->easy_setopt(e, CURLOPT_XFERINFODATA, this);
    curl_->easy_setopt(e, CURLOPT_USERNAME, settings.user.c_str());
    curl_->easy_setopt(e, CURLOPT_PASSWORD, settings.password.c_str());
    curl_->easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
    // With EPSV off, passive mode uses PASV.
    curl_->easy_setopt(e, CURLOPT_FTP_USE_EPSV, 0L);
    // "-" makes libcurl send PORT with the address of the control connection's interface. A null
    // value keeps passive mode.
    curl_->easy_setopt(e, CURLOPT_FTPPORT, settings.passive ? nullptr : "-");
    // The whole folder path is entered with one CWD before the file is acted on.
    curl_->easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_->easy_setopt(e, CURLOPT_TRANSFERTEXT, settings.binary ? 0L : 1L);
    curl_->easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferBytes);
    curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.limits.connect.count()));
    // A zero or negative setting becomes 1 second here; the same holds for the low-speed time
    // below.
    curl_->easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                       static_cast<long>(std::max<std::int64_t>(1, settings.limits.reply.count())));
    curl_->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(settings.limits.slowBytesPerSecond));
    curl_->easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                       static_cast<long>(std::max<std::int64_t>(1, settings.limits.slowFor.count())));
}

CURLcode CurlFtp::Perform() {
    // Cleared so that a message left by an earlier transfer is not read as this one's.
    errorBuffer_[0] = '\0';
    // Drops any multi-line reply left unfinished by the previous transfer.
    replyPending_.clear();
    performStart_ = std::chrono::steady_clock::now();
    lastTalk_ = performStart_;
    // An open control socket means the cached connection is reused and no connect phase comes.
    // Otherwise ReplyLine moves Connecting to Talking at the first reply.
    phase_ = controlSocket_ >= 0 ? Phase::Talking : Phase::Connecting;
    // The first logged-in transfer asks which listing the server offers; a server without FEAT answers
    // an error, which the star lets pass.
    curl_slist* quote = nullptr;
    if (!featKnown_) {
        quote = curl_->slist_append(quote, "*FEAT");
        // The list must stay allocated until the transfer ends, so it is freed only after the
        // loop.
        curl_->easy_setopt(easy_, CURLOPT_QUOTE, quote);
    }
    curl_->multi_add_handle(multi_, easy_);
    CURLcode result = CURLE_OK;
    int running = 1;
    for (;;) {
        // A failure of the multi interface is reported as CURLE_FAILED_INIT.
        if (curl_->multi_perform(multi_, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            // Drains every message; the result of the last DONE message becomes the transfer's
            // result.
            while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    result = message->data.result;
                }
            }
            break;
        }
        {
            std::lock_guard lock(state_.mutex);
            // A kill seen between polls ends the loop with the same code the progress callback
            // causes when it aborts.
            if (state_.killed) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
        }
        // A short wait: libcurl sometimes starts the passive data connection only on its next call and
        // sets no timer for it, and a long wait would then count against the server's reply time.
        curl_->multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
    }
    // Removing the handle leaves its connection in the multi handle's cache, so the next operation
    // reuses the control connection and its login.
    curl_->multi_remove_handle(multi_, easy_);
    curl_->easy_setopt(easy_, CURLOPT_QUOTE, nullptr);
    curl_->slist_free_all(quote);
    // The transfer ended before FEAT's final reply line. Clearing the flag keeps later replies
    // from being scanned as features, and featKnown_ stays false, so the next transfer asks again.
    if (inFeat_) {
        inFeat_ = false;
    }
    return result;
}

bool CurlFtp::ChangeDir(const Operation& operation) {
    // The path is joined to the current folder; folder_ changes only once the server has accepted
    // the folder.
    const std::string target = JoinFolder(folder_, operation.path);
    Configure(settings_);
    curl_->easy_setopt(easy_, CURLOPT_URL, FolderUrl(target).c_str());
    // NOBODY makes the transfer to the folder URL fetch nothing, so it only logs in and changes
    // folder.
    curl_->easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    const CURLcode code = Perform();
    if (code != CURLE_OK) {
        return FailCurl(operation, code, target);
    }
    // folder_ refers to the caller's string, so the caller sees the new folder.
    folder_ = target;
    state_.Finish(Note{Note::Kind::Done, CommandName(operation.kind), {}, {}, false}, false);
    return true;
}

bool CurlFtp::GetDirListing(const Operation& operation) {
    const std::string target = JoinFolder(folder_, operation.path);
    const std::string url = FolderUrl(target);
    // Which listing command is used depends on FEAT's answer, so the first listing makes an extra
    // transfer that only logs in and asks FEAT.
    if (!featKnown_) {
        // Log in (and ask for the features) before the listing command is chosen.
        Configure(settings_);
        curl_->easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_->easy_setopt(easy_, CURLOPT_NOBODY, 1L);
        const CURLcode code = Perform();
        if (code != CURLE_OK) {
            return FailCurl(operation, code, target);
        }
    }
    Configure(settings_);
    listing_.clear();
    // Both are reset before the transfer, because OnListingData appends to listing_ and sets the
    // flag.
    listingTooLong_ = false;
    curl_->easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlFtp::OnListingData);
    curl_->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // MLSD is used only when the server's features named MLST or MLSD; otherwise libcurl's default
    // listing command runs.
    if (mlsd_) {
        curl_->easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "MLSD");
    }
    const CURLcode code = Perform();
    // Checked before the code: refusing the data makes libcurl report a write error, whose text
    // would speak of a downloaded file.
    if (listingTooLong_) {
        return Fail(operation, "Sunucunun klasör listesi çok uzun: " + target);
    }
    if (code != CURLE_OK) {
        return FailCurl(operation, code, target);
    }
    ListingResult parsed =
        ParseListing(listing_, mlsd_ ? ListingForm::Mlsd : ListingForm::List, platform::clock::Today());
    // The raw listing is dropped as soon as it is parsed, so it does not stay in memory between
    // operations.
    listing_.clear();
    if (!parsed.ok) {
        // The unreadable row is cut to 200 characters for the text.
        return Fail(operation, "Sunucunun klasör listesinde okunamayan bir satır var (" + target +
                                   "): " + platform::text::CutChars(parsed.badRow, 200));
    }
    Log("Liste: " + std::to_string(parsed.entries.size()) + " kayıt");
    state_.Finish(Note{Note::Kind::Done, CommandName(operation.kind), {}, std::move(parsed.entries), true}, false);
    return true;
}

bool CurlFtp::GetRemoteFile(const Operation& operation) {
    const std::string& name = operation.path;
    // A name carrying a path is refused before anything is touched locally.
    if (!IsPlainFileName(name)) {
        return Fail(operation, "Sunucudaki dosya adı bir klasör yolu taşıyor, dosya indirilmedi: " + name);
    }
    const std::string partial = PartialPath(operation.localPath);
    // A negative listed size stands for an unknown size. It skips both the free-space check and
    // the size cap in OnFileData.
    if (operation.listedSize >= 0) {
        const std::size_t slash = partial.rfind('/');
        // The folder of the partial file: "." for a bare name and "/" for a file at the root, as
        // in "/.x.part".
        const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : partial.substr(0, slash));
        struct statvfs disk {};
        // When statvfs fails, the check is skipped and the download goes ahead.
        if (::statvfs(folder.c_str(), &disk) == 0) {
            // f_bavail counts the blocks free to unprivileged users, in units of f_frsize.
            const auto free = static_cast<std::int64_t>(disk.f_bavail) * static_cast<std::int64_t>(disk.f_frsize);
            if (free < operation.listedSize) {
                return Fail(operation, "Diskte yer yok, dosya indirilmedi: " + name + " (" +
                                           std::to_string(operation.listedSize) + " bayt gerekli, " +
                                           std::to_string(free) + " bayt boş)");
            }
        }
    }
    // Whatever lies under the hidden name (an earlier run's partial file, or a link planted there) goes:
    // the file is always made afresh, and never followed through a link.
    ::unlink(partial.c_str());
    // O_EXCL with O_NOFOLLOW makes the open fail rather than write through anything that appeared
    // under the name after the unlink.
    file_ = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file_ < 0) {
        return Fail(operation, "İndirilen dosya yazılamadı: " + operation.localPath);
    }
    fileFailed_ = false;
    fileTooLong_ = false;
    fileWritten_ = 0;
    fileLimit_ = operation.listedSize;
    // shownPercent -1 matches no real percent, so the first progress callback of the download
    // calls Wake.
    state_.received = 0;
    state_.expected = 0;
    state_.shownPercent = -1;
    Configure(settings_);
    // The escaped current folder plus the escaped name; the folder is entered with one CWD and the
    // file fetched from there.
    curl_->easy_setopt(easy_, CURLOPT_URL, (FolderUrl(folder_) + Escape(name)).c_str());
    curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlFtp::OnFileData);
    curl_->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    CURLcode code = Perform();
    curl_off_t expected = -1;
    curl_off_t received = 0;
    curl_->easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    curl_->easy_getinfo(easy_, CURLINFO_SIZE_DOWNLOAD_T, &received);
    // A transfer libcurl calls complete but whose byte count differs from the announced size is
    // treated as a partial file.
    if (code == CURLE_OK && expected >= 0 && expected != received) {
        code = CURLE_PARTIAL_FILE;
    }
    // fsync runs only after a successful transfer, so the data is on disk before the rename makes
    // it the target.
    const bool flushed = code == CURLE_OK && ::fsync(file_) == 0;
    // close runs in every case. Its failure, like a failed fsync, turns a good transfer into a
    // write failure.
    const bool closed = ::close(file_) == 0;
    file_ = -1;
    fileLimit_ = -1;
    if (code == CURLE_OK && (!flushed || !closed)) {
        fileFailed_ = true;
    }
    // The rename is reached only when everything went well. On any failure, a failed rename
    // included, the partial file is removed and the target keeps its earlier content.
    if (code != CURLE_OK || fileFailed_ || std::rename(partial.c_str(), operation.localPath.c_str()) != 0) {
        ::unlink(partial.c_str());
        // The size cap and a failed disk write both make libcurl report a write error, so the
        // flags are checked before the code.
        if (fileTooLong_) {
            return Fail(operation, "Sunucu dosyayı listelediği boyuttan (" + std::to_string(operation.listedSize) +
                                       " bayt) uzun gönderdi, aktarım durduruldu: " + name);
        }
        // fileFailed_ unset with code still CURLE_OK means only the rename failed.
        if (fileFailed_ || code == CURLE_OK) {
            return Fail(operation, "İndirilen dosya yazılamadı: " + operation.localPath);
        }
        return FailCurl(operation, code, name);
    }
    // Shows the full size, even if the last progress callback came before the final bytes.
    state_.received = state_.expected.load();
    state_.Wake();
    state_.Finish(Note{Note::Kind::Done, CommandName(operation.kind), {}, {}, false}, false);
    return true;
}

bool CurlFtp::Quit(const Operation& operation) {
    // Without a control connection there is nothing to quit; only the handles are closed below.
    if (controlSocket_ >= 0) {
        // QUIT goes out as a command of a transfer that fetches nothing, so that it and its reply reach the
        // conversation; libcurl's own QUIT at the close would pass unseen. That one then finds the socket shut.
        curl_slist* quit = curl_->slist_append(nullptr, "QUIT");
        // Otherwise Perform would set its own FEAT quote list over the QUIT list set below.
        featKnown_ = true; // the connection ends: no feature question in front of QUIT
        Configure(settings_);
        curl_->easy_setopt(easy_, CURLOPT_URL, FolderUrl(folder_).c_str());
        curl_->easy_setopt(easy_, CURLOPT_NOBODY, 1L);
        curl_->easy_setopt(easy_, CURLOPT_QUOTE, quit);
        // The result is not checked; the operation reports done whatever the server answered.
        Perform();
        curl_->slist_free_all(quit);
        // OnCloseSocket has already reset controlSocket_ if libcurl closed the connection during
        // the transfer.
        if (controlSocket_ >= 0) {
            ::shutdown(controlSocket_, SHUT_RDWR);
        }
    }
    // Cleaning up the multi handle closes the cached connection, which passes through
    // OnCloseSocket.
    Close();
    state_.Finish(Note{Note::Kind::Done, CommandName(operation.kind), {}, {}, false}, false);
    return true;
}

// --- callbacks -------------------------------------------------------------------------------------------

int CurlFtp::OnDebug(CURL* /*handle*/, curl_infotype type, char* data, size_t size, void* self) {
    // self is the CurlFtp that Configure set as DEBUGDATA.
    auto* ftp = static_cast<CurlFtp*>(self);
    const std::string_view bytes(data, size);
    if (type == CURLINFO_HEADER_OUT || type == CURLINFO_HEADER_IN) {
        // Traffic in either direction restarts the reply clock that FailCurl weighs against the
        // connect limit.
        ftp->lastTalk_ = std::chrono::steady_clock::now();
    }
    if (type == CURLINFO_HEADER_OUT) {
        std::string command(bytes);
        // The PASS command is replaced whole before Masked runs, so its argument reaches neither
        // the log nor the notes.
        if (StartsWithNoCase(command, "PASS ")) {
            command = std::string("PASS ") + kPasswordMask + "\r\n";
        } else if (StartsWithNoCase(command, "FEAT")) {
            // Marks the reply that comes next as FEAT's, whose lines ReplyLine scans for MLST and
            // MLSD.
            ftp->inFeat_ = true;
        }
        command = ftp->Masked(std::move(command));
        ftp->Log(">>" + WithoutLineEnd(command));
        // Each command is pushed as a Sent note with its line end kept.
        ftp->state_.Push(Note{Note::Kind::Sent, std::move(command), {}, {}, false});
    } else if (type == CURLINFO_HEADER_IN) {
        // A reply can arrive in pieces or as several lines at once; ReplyBytes splits it into
        // lines.
        ftp->ReplyBytes(bytes);
    } else if (type == CURLINFO_TEXT && std::getenv("TAVLO_FTP_TRACE")) {
        std::fprintf(stderr, "curl: %.*s", static_cast<int>(size), data);
    }
    return 0;
}

void CurlFtp::ReplyBytes(std::string_view bytes) {
    // An unfinished line is kept across calls until its newline arrives.
    replyPartial_.append(bytes);
    std::size_t end = 0;
    while ((end = replyPartial_.find('\n')) != std::string::npos) {
        ReplyLine(replyPartial_.substr(0, end + 1));
        replyPartial_.erase(0, end + 1);
    }
}

void CurlFtp::ReplyLine(const std::string& line) {
    // The control-opened note waits for the first reply line and goes out before that reply's
    // note.
    if (controlOpenedPending_) {
        controlOpenedPending_ = false;
        Log("Kontrol bağlantısı kuruldu");
        state_.Push(Note{Note::Kind::ControlOpened, {}, {}, {}, false});
    }
    if (phase_ == Phase::Connecting) {
        phase_ = Phase::Talking;
    }
    if (inFeat_) {
        // Feature lines of a FEAT reply start with a space, and the reply's code lines (text == 0)
        // are not features. " MLST type*;size*;" sets mlsd_.
        const std::size_t text = line.find_first_not_of(' ');
        if (text != std::string::npos && text > 0 &&
            (StartsWithNoCase(line.substr(text), "MLST") || StartsWithNoCase(line.substr(text), "MLSD"))) {
            mlsd_ = true;
        }
    }
    replyPending_ += line;
    // The lines of a multi-line reply gather in replyPending_ until the final line, and then go
    // out as one Reply note.
    if (!IsReplyEnd(line)) {
        return;
    }
    // IsReplyEnd has checked the three digits, so stoi parses them.
    const int code = std::stoi(line.substr(0, 3));
    // Either 230 or 202 counts as an accepted login, after which FailCurl no longer weighs the
    // connect limit.
    if (code == 230 || code == 202) {
        loggedIn_ = true;
    }
    // Any final line ends the FEAT reply, so the error answer of a server without FEAT also marks
    // the features as known.
    if (inFeat_) {
        inFeat_ = false;
        featKnown_ = true;
    }
    // 150 and 125 open the data transfer; the next final reply after that returns the phase to
    // Talking.
    if (code == 150 || code == 125) {
        phase_ = Phase::Transferring;
    } else if (phase_ == Phase::Transferring) {
        phase_ = Phase::Talking;
    }
    // Only the final line is kept for error texts; the note carries the whole reply.
    lastReply_ = Masked(WithoutLineEnd(line));
    Log(WithoutLineEnd(replyPending_));
    state_.Push(Note{Note::Kind::Reply, Masked(std::move(replyPending_)), {}, {}, false});
    replyPending_.clear();
}

curl_socket_t CurlFtp::OnOpenSocket(void* self, curlsocktype /*purpose*/, struct curl_sockaddr* address) {
    auto* ftp = static_cast<CurlFtp*>(self);
    // SOCK_CLOEXEC keeps the socket out of any program this process starts.
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd < 0) {
        return CURL_SOCKET_BAD;
    }
    {
        std::lock_guard lock(ftp->state_.mutex);
        // After a kill no connection is opened: the new socket is closed and libcurl gets a
        // failure.
        if (ftp->state_.killed) {
            ::close(fd);
            return CURL_SOCKET_BAD;
        }
        ftp->state_.sockets.insert(fd);
    }
    // The first socket opened while no control socket exists becomes the control connection; every
    // later one becomes a data connection until the control socket closes.
    if (ftp->controlSocket_ < 0) {
        ftp->controlSocket_ = fd;
        ftp->controlOpenedPending_ = true;
        // A new control connection has to log in again.
        ftp->loggedIn_ = false;
    } else {
        ftp->dataSockets_.insert(fd);
        ftp->Log("Veri bağlantısı kuruldu");
        ftp->state_.Push(Note{Note::Kind::DataOpened, {}, {}, {}, false});
    }
    return fd;
}

int CurlFtp::OnCloseSocket(void* self, curl_socket_t fd) {
    auto* ftp = static_cast<CurlFtp*>(self);
    {
        std::lock_guard lock(ftp->state_.mutex);
        ftp->state_.sockets.erase(fd);
    }
    // Once the control socket is gone, the next Perform starts in Connecting and the next socket
    // opened becomes the control socket.
    if (fd == ftp->controlSocket_) {
        ftp->controlSocket_ = -1;
        ftp->controlOpenedPending_ = false;
    } else if (ftp->dataSockets_.erase(fd) > 0) {
        ftp->Log("Veri bağlantısı kapandı");
        ftp->state_.Push(Note{Note::Kind::DataClosed, {}, {}, {}, false});
    }
    // Registering this callback hands the closing to it, so it has to close the descriptor itself.
    return ::close(fd);
}

int CurlFtp::OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* ftp = static_cast<CurlFtp*>(self);
    SharedState& state = ftp->state_;
    // Progress is shared only while a file is being downloaded; listings and folder changes report
    // none.
    if (ftp->file_ >= 0) {
        state.received = now;
        state.expected = total;
        // 3000 of 12000 bytes gives 25, and an unknown total (0) gives 0.
        const int percent = total > 0 ? static_cast<int>(now * 100 / total) : 0;
        // Wake is called only when the percent differs from the one shown, which this callback
        // compares but does not set.
        if (percent != state.shownPercent.load()) {
            state.Wake();
        }
    }
    std::lock_guard lock(state.mutex);
    // A non-zero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK.
    return state.killed ? 1 : 0;
}

size_t CurlFtp::OnListingData(char* data, size_t size, size_t count, void* self) {
    auto* ftp = static_cast<CurlFtp*>(self);
    const std::size_t bytes = size * count;
    // Returning 0 makes libcurl stop with a write error; the flag tells GetDirListing why.
    if (ftp->listing_.size() + bytes > kMaxListingBytes) {
        ftp->listingTooLong_ = true;
        return 0;
    }
    ftp->listing_.append(data, bytes);
    return bytes;
}

size_t CurlFtp::OnFileData(char* data, size_t size, size_t count, void* self) {
    auto* ftp = static_cast<CurlFtp*>(self);
    const std::size_t bytes = size * count;
    // With a listed size of 1000 and 900 bytes written, a 200-byte chunk is refused whole, so the
    // file keeps 900 bytes.
    if (ftp->fileLimit_ >= 0 && ftp->fileWritten_ + static_cast<std::int64_t>(bytes) > ftp->fileLimit_) {
        // Not one byte beyond the listed size reaches the disk: a server that never ends a transfer
        // would otherwise fill it.
        ftp->fileTooLong_ = true;
        return 0;
    }
    // Counted before the write; a failed write ends the transfer in any case.
    ftp->fileWritten_ += static_cast<std::int64_t>(bytes);
    if (!WriteAll(ftp->file_, data, bytes)) {
        // The flag tells GetRemoteFile that the write error came from the disk and not from the
        // connection.
        ftp->fileFailed_ = true;
        return 0;
    }
    return bytes;
}

} // namespace platform::net::detail
