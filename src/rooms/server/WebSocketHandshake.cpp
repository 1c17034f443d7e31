/*
 * Answers a browser's opening request from the bytes gathered so far. ReadHandshake looks for the
 * blank line that ends the headers, lets Parse pick out the request line and the four headers it
 * needs, then checks them in turn; the first check that fails ends in Refuse. A request that
 * passes gets a 101 reply carrying WebSocketAcceptKey's proof. Nothing is kept between calls, so
 * the caller passes the whole received text again until the state is no longer Incomplete.
 */
#include "rooms/server/WebSocketHandshake.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "rooms/server/Sha1.h"

namespace smk {

namespace {
// Fixed by the WebSocket standard (RFC 6455): a browser computes the same proof and drops the
// connection if this text differs.
constexpr std::string_view kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr size_t kKeyBytes = 16;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// True when the comma-separated header value holds `token` (any case).
bool HasToken(std::string_view value, std::string_view token) {
    // Only the value is lowered, so `token` must be given in lower case.
    const std::string lower = Lower(value);
    size_t start = 0;
    // For "keep-alive, Upgrade" the first comma is at 10, so the second piece starts at 11 and is
    // trimmed to "upgrade". After the last piece start becomes 20, past the length of 19, which
    // ends the loop.
    while (start <= lower.size()) {
        const size_t comma = std::min(lower.find(',', start), lower.size());
        if (Trim(std::string_view(lower).substr(start, comma - start)) == token) return true;
        start = comma + 1;
    }
    return false;
}

bool KeyIsValid(std::string_view key) {
    unsigned char bin[kKeyBytes + 4];
    size_t len = 0;
    // With no end pointer given, sodium fails on characters left over after the base64, so the
    // whole key has to decode.
    return sodium_base642bin(bin, sizeof bin, key.data(), key.size(), nullptr, &len, nullptr,
                             sodium_base64_VARIANT_ORIGINAL) == 0 &&
           len == kKeyBytes;
}

HandshakeReply Refuse(std::string status, std::string reason, std::string extraHeaders = {}) {
    HandshakeReply r;
    r.state = HandshakeReply::State::Refused;
    // `extraHeaders` is pasted in as it is, so each header in it must bring its own line end.
    r.response = "HTTP/1.1 " + status + "\r\n" + extraHeaders + "Connection: close\r\nContent-Length: 0\r\n\r\n";
    r.reason = std::move(reason);
    return r;
}

struct Request {
    std::string requestLine;
    std::string upgrade, connection, version, key;
};

Request Parse(std::string_view head) {
    Request req;
    size_t pos = head.find("\r\n");
    req.requestLine = std::string(head.substr(0, pos));
    // `pos` stands on the line end before the next header; the loop ends when nothing follows it.
    while (pos != std::string_view::npos && pos + 2 < head.size()) {
        const size_t start = pos + 2;
        pos = head.find("\r\n", start);
        const std::string_view line = head.substr(start, pos == std::string_view::npos ? head.npos : pos - start);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string name = Lower(Trim(line.substr(0, colon)));
        const std::string value(Trim(line.substr(colon + 1)));
        if (name == "upgrade") req.upgrade = value;
        else if (name == "connection") req.connection = value;
        else if (name == "sec-websocket-version") req.version = value;
        else if (name == "sec-websocket-key") req.key = value;
    }
    return req;
}
}  // namespace

std::string WebSocketAcceptKey(std::string_view key) {
    std::string joined(key);
    joined += kGuid;
    const auto digest = Sha1(joined);
    char out[sodium_base64_ENCODED_LEN(20, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(out, sizeof out, digest.data(), digest.size(), sodium_base64_VARIANT_ORIGINAL);
    return out;
}

HandshakeReply ReadHandshake(std::string_view received) {
    const size_t end = received.find(kHeaderEnd);
    if (end == std::string_view::npos) {
        // Up to the limit an unfinished request is simply waited for.
        if (received.size() > kMaxHandshakeBytes) return Refuse("431 Request Header Fields Too Large", "request too long");
        return {};
    }
    // One read may bring the header end and pass the limit together. Only the headers count here,
    // not frames behind them.
    if (end + kHeaderEnd.size() > kMaxHandshakeBytes)
        return Refuse("431 Request Header Fields Too Large", "request too long");
    const Request req = Parse(received.substr(0, end + 2));
    const std::string_view line = req.requestLine;
    // 13 is "GET " (4) plus " HTTP/1.1" (9). The length is tested before the last substr, whose
    // start would otherwise wrap below zero.
    if (line.substr(0, 4) != "GET " || line.size() < 13 || line.substr(line.size() - 9) != " HTTP/1.1")
        return Refuse("400 Bad Request", "not an HTTP/1.1 GET");
    if (!HasToken(req.upgrade, "websocket") || !HasToken(req.connection, "upgrade"))
        return Refuse("400 Bad Request", "not a WebSocket upgrade");
    if (req.version != "13")
        return Refuse("426 Upgrade Required", "WebSocket version " + req.version, "Sec-WebSocket-Version: 13\r\n");
    if (!KeyIsValid(req.key)) return Refuse("400 Bad Request", "malformed WebSocket key");
    HandshakeReply r;
    r.state = HandshakeReply::State::Accepted;
    r.consumed = end + kHeaderEnd.size();
    r.response = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                 WebSocketAcceptKey(req.key) + "\r\n\r\n";
    return r;
}

}  // namespace smk
