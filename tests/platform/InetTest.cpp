#include "platform/controls/Inet.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Error.h"
#include "platform/runtime/Form.h"
#include "tests/support/Sandbox.h"

namespace {

// A one-connection-at-a-time HTTP server on 127.0.0.1. The responder gets each request's head and
// returns the raw reply, or nothing to keep the connection open without answering.
class HttpServer {
 public:
  using Responder = std::function<std::optional<std::string>(const std::string& request)>;

  explicit HttpServer(Responder respond) : respond_(std::move(respond)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0)
      throw std::runtime_error("cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~HttpServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }

  int Port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  bool WaitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!stop_) {
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Run() {
    while (WaitReadable(fd_)) {
      const int conn = ::accept(fd_, nullptr, nullptr);
      if (conn < 0) continue;
      std::string request;
      char buf[4096];
      while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(conn)) {
        const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      const std::optional<std::string> reply = respond_(request);
      if (reply) {
        size_t sent = 0;
        while (sent < reply->size()) {
          const ssize_t n = ::send(conn, reply->data() + sent, reply->size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<size_t>(n);
        }
      } else {
        // hold the connection until the test ends
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ::close(conn);
    }
  }

  Responder respond_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

std::string Reply(int status, const std::string& reason, const std::string& body, const std::string& headers = {}) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

std::string Path(const std::string& request) {
  const size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

std::string RequestLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

// A port on 127.0.0.1 that nobody listens on.
int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

std::optional<rt::Error> RaisedBy(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e;
  }
  return std::nullopt;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

const std::string kPicture("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\r\n\x00;", 24);

}  // namespace

class InetControl : public Sandbox {};

TEST_F(InetControl, ReturnsTheBodyExactlyForTextAndPictures) {
  ASSERT_EQ(kPicture.size(), 24u);
  HttpServer server([](const std::string& request) -> std::optional<std::string> {
    const std::string path = Path(request);
    if (path == "/quote") return Reply(200, "OK", "\"MSFT\",27.50,\"12/7/2026\"\r\n");
    if (path == "/chart.gif") return Reply(200, "OK", kPicture, "Content-Type: image/gif\r\n");
    if (path == "/empty") return Reply(200, "OK", "");
    return Reply(404, "Not Found", "");
  });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");

  inet.SetURL(server.Base() + "/quote");
  EXPECT_EQ(inet.OpenURL(), "\"MSFT\",27.50,\"12/7/2026\"\r\n");
  EXPECT_EQ(inet.ResponseCode(), 200);

  EXPECT_EQ(inet.OpenURL(server.Base() + "/chart.gif"), kPicture);
  EXPECT_EQ(inet.URL(), server.Base() + "/chart.gif");

  EXPECT_EQ(inet.OpenURL(server.Base() + "/empty"), "");
  EXPECT_EQ(inet.ResponseCode(), 200);
  EXPECT_FALSE(inet.StillExecuting());

  // the scheme is not case-sensitive
  EXPECT_EQ(inet.OpenURL("HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/chart.gif"), kPicture);
  ASSERT_EQ(server.Requests().size(), 4u);
  EXPECT_EQ(RequestLine(server.Requests()[0]), "GET /quote HTTP/1.1");
}

TEST_F(InetControl, FailedStatusGivesAnEmptyReply) {
  HttpServer server([](const std::string& request) -> std::optional<std::string> {
    const std::string path = Path(request);
    if (path == "/missing") return Reply(404, "Not Found", "<html>no such symbol</html>");
    if (path == "/broken") return Reply(500, "Internal Server Error", "<html>oops</html>");
    return Reply(200, "OK", "fine");
  });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");

  EXPECT_EQ(inet.OpenURL(server.Base() + "/missing"), "");
  EXPECT_EQ(inet.ResponseCode(), 404);
  EXPECT_EQ(inet.OpenURL(server.Base() + "/broken"), "");
  EXPECT_EQ(inet.ResponseCode(), 500);
  EXPECT_EQ(inet.OpenURL(server.Base() + "/ok"), "fine");
  EXPECT_EQ(inet.ResponseCode(), 200);
}

TEST_F(InetControl, FollowsRedirectsUpToFive) {
  const std::string ftp = "ftp://127.0.0.1:" + std::to_string(UnusedPort()) + "/quote";
  HttpServer server([ftp](const std::string& request) -> std::optional<std::string> {
    const std::string path = Path(request);
    if (path == "/old") return Reply(302, "Found", "", "Location: /new\r\n");
    if (path == "/new") return Reply(200, "OK", "moved here");
    if (path == "/loop") return Reply(302, "Found", "", "Location: /loop\r\n");
    if (path == "/escape") return Reply(302, "Found", "", "Location: " + ftp + "\r\n");
    return Reply(404, "Not Found", "");
  });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");

  EXPECT_EQ(inet.OpenURL(server.Base() + "/old"), "moved here");
  EXPECT_EQ(inet.ResponseCode(), 200);

  auto loop = RaisedBy([&] { inet.OpenURL(server.Base() + "/loop"); });
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->Number(), rt::inetErrGeneral);
  int loops = 0;
  for (const std::string& r : server.Requests()) loops += Path(r) == "/loop";
  EXPECT_EQ(loops, 6);  // the first request and five redirects

  // a redirect may not lead away from the web
  auto escape = RaisedBy([&] { inet.OpenURL(server.Base() + "/escape"); });
  ASSERT_TRUE(escape);
  EXPECT_EQ(escape->Number(), rt::inetErrGeneral);
  EXPECT_EQ(escape->Description(), "Unsupported protocol");
}

TEST_F(InetControl, OnlyWebAddressesAreFetched) {
  HttpServer server([](const std::string&) -> std::optional<std::string> { return Reply(200, "OK", "served"); });
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");

  for (const std::string& url : {"ftp://" + hostPort + "/quote", std::string("file:///etc/hostname"),
                                 "gopher://" + hostPort + "/", hostPort + "/quote"}) {
    auto e = RaisedBy([&] { inet.OpenURL(url); });
    ASSERT_TRUE(e) << url;
    EXPECT_EQ(e->Number(), rt::inetErrGeneral) << url;
    EXPECT_EQ(e->Description(), "Unsupported protocol") << url;
  }
  inet.SetURL("");
  auto empty = RaisedBy([&] { inet.OpenURL(); });
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Number(), rt::inetErrGeneral);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(InetControl, SendsBasicAuthenticationOnlyWithAUserName) {
  HttpServer server([](const std::string&) -> std::optional<std::string> { return Reply(200, "OK", "ok"); });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");

  inet.SetPassword("s3cret");
  EXPECT_EQ(inet.OpenURL(server.Base() + "/a"), "ok");
  inet.SetUserName("trader");
  EXPECT_EQ(inet.OpenURL(server.Base() + "/b"), "ok");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].find("Authorization:"), std::string::npos) << requests[0];
  EXPECT_NE(requests[1].find("\r\nAuthorization: Basic dHJhZGVyOnMzY3JldA==\r\n"), std::string::npos) << requests[1];
}

TEST_F(InetControl, NamedProxyCarriesTheRequest) {
  HttpServer proxy([](const std::string&) -> std::optional<std::string> { return Reply(200, "OK", "via proxy"); });
  // the proxy is to be used for every host, even one the environment exempts
  ScopedEnv noProxy("no_proxy", "*");
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");
  inet.SetAccessType(rt::inetNamedProxy);
  inet.SetProxy("127.0.0.1:" + std::to_string(proxy.Port()));

  EXPECT_EQ(inet.OpenURL("http://quotes.example.invalid/q?s=MSFT&f=sl1"), "via proxy");
  const auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestLine(requests[0]), "GET http://quotes.example.invalid/q?s=MSFT&f=sl1 HTTP/1.1");
}

TEST_F(InetControl, DefaultAccessIgnoresProxyVariables) {
  HttpServer proxy([](const std::string&) -> std::optional<std::string> { return Reply(200, "OK", "via proxy"); });
  HttpServer origin([](const std::string&) -> std::optional<std::string> { return Reply(200, "OK", "direct"); });
  const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
  ScopedEnv http("http_proxy", proxyUrl);
  ScopedEnv all("all_proxy", proxyUrl);
  ScopedEnv allUpper("ALL_PROXY", proxyUrl);
  ScopedEnv noProxy("no_proxy", "");
  ScopedEnv noProxyUpper("NO_PROXY", "");
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");

  EXPECT_EQ(inet.AccessType(), rt::inetUseDefault);
  EXPECT_EQ(inet.OpenURL(origin.Base() + "/quote"), "direct");
  // a proxy named but not chosen is not used either
  inet.SetProxy("127.0.0.1:" + std::to_string(proxy.Port()));
  inet.SetAccessType(rt::inetDirect);
  EXPECT_EQ(inet.OpenURL(origin.Base() + "/quote"), "direct");

  EXPECT_TRUE(proxy.Requests().empty());
  ASSERT_EQ(origin.Requests().size(), 2u);
  EXPECT_EQ(RequestLine(origin.Requests()[0]), "GET /quote HTTP/1.1");
}

TEST_F(InetControl, UnreachableHostRaises35754) {
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");
  inet.SetRequestTimeout(10);

  auto refused = RaisedBy([&] { inet.OpenURL("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/quote"); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Number(), rt::inetErrCannotConnect);
  EXPECT_EQ(refused->Description(), "Unable to connect to host");
  EXPECT_EQ(inet.ResponseCode(), 0);

  auto unknown = RaisedBy([&] { inet.OpenURL("http://no-such-host.invalid/quote"); });
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->Number(), rt::inetErrCannotConnect);
}

TEST_F(InetControl, SilentServerTimesOutAfterRequestTimeout) {
  HttpServer server([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");
  EXPECT_EQ(inet.RequestTimeout(), 60);
  inet.SetRequestTimeout(1);

  const auto start = std::chrono::steady_clock::now();
  auto e = RaisedBy([&] { inet.OpenURL(server.Base() + "/quote"); });
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Number(), rt::inetErrRequestTimedOut);
  EXPECT_EQ(e->Description(), "Request timed out");
  EXPECT_LT(waited, std::chrono::seconds(20));
  EXPECT_EQ(server.Requests().size(), 1u);
}
