#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <sched.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/Form.h"
#include "platform/controls/Inet.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Events.h"
#include "tests/peers/HttpPeer.h"
#include "tests/support/Sandbox.h"

using namespace peers;

namespace {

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

// The largest resident size the process has had since ResetPeakMemory, in KiB (0 when unknown).
void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}
long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Runs `tick` every 20 ms while it lives, and keeps the moments of the ticks.
class Ticker {
 public:
  explicit Ticker(std::function<void(int)> tick = {}) : tick_(std::move(tick)) {
    moments_.push_back(std::chrono::steady_clock::now());
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      moments_.push_back(std::chrono::steady_clock::now());
      if (tick_) tick_(static_cast<int>(moments_.size()) - 1);
    });
    timer_.start(20);
  }
  int Ticks() const { return static_cast<int>(moments_.size()) - 1; }
  // The longest time without a tick, up to now.
  std::chrono::milliseconds LongestGap() const {
    std::vector<std::chrono::steady_clock::time_point> m = moments_;
    m.push_back(std::chrono::steady_clock::now());
    std::chrono::steady_clock::duration longest{};
    for (size_t i = 1; i < m.size(); ++i) longest = std::max(longest, m[i] - m[i - 1]);
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
  }

 private:
  std::function<void(int)> tick_;
  std::vector<std::chrono::steady_clock::time_point> moments_;
  QTimer timer_;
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

TEST_F(InetControl, DefaultAccessFollowsTheEnvironmentsProxy) {
  HttpServer proxy([](const std::string&) -> std::optional<std::string> { return Reply(200, "OK", "via proxy"); });
  HttpServer origin([](const std::string&) -> std::optional<std::string> { return Reply(200, "OK", "direct"); });
  const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
  ScopedEnv http("http_proxy", proxyUrl);
  ScopedEnv noProxy("no_proxy", "");
  ScopedEnv noProxyUpper("NO_PROXY", "");
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");

  EXPECT_EQ(inet.AccessType(), rt::inetUseDefault);
  EXPECT_EQ(inet.OpenURL(origin.Base() + "/quote"), "via proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(RequestLine(proxy.Requests()[0]), "GET " + origin.Base() + "/quote HTTP/1.1");
  {
    // hosts the environment exempts are asked directly
    ScopedEnv exempt("no_proxy", "127.0.0.1");
    EXPECT_EQ(inet.OpenURL(origin.Base() + "/quote"), "direct");
  }
  // direct access, and a proxy named but not chosen, leave the environment's proxy alone
  inet.SetProxy("127.0.0.1:" + std::to_string(proxy.Port()));
  inet.SetAccessType(rt::inetDirect);
  EXPECT_EQ(inet.OpenURL(origin.Base() + "/quote"), "direct");
  inet.SetAccessType(rt::inetUseDefault);
  EXPECT_EQ(inet.OpenURL(origin.Base() + "/quote"), "via proxy");

  EXPECT_EQ(proxy.Requests().size(), 2u);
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

// The request before it leaves libcurl's timer set for its own time-out far ahead (it goes over the kept
// connection and waits for its answer, once the first request's timers have run out): the shorter time-out
// of the silent request must still end it.
TEST_F(InetControl, SilentServerTimesOutAfterRequestTimeout) {
  std::atomic<int> asked{0};
  KeepAliveServer server([&](const std::string&) -> std::optional<std::string> {
    const int n = ++asked;
    if (n > 2) return std::nullopt;
    if (n == 2) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return KeepAliveReply(200, "OK", "27.50");
  });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");
  EXPECT_EQ(inet.RequestTimeout(), 60);
  EXPECT_EQ(inet.OpenURL(server.Base() + "/quote"), "27.50");
  QEventLoop rest;
  QTimer::singleShot(300, &rest, &QEventLoop::quit);
  rest.exec();
  EXPECT_EQ(inet.OpenURL(server.Base() + "/quote"), "27.50");
  inet.SetRequestTimeout(1);

  const auto start = std::chrono::steady_clock::now();
  auto e = RaisedBy([&] { inet.OpenURL(server.Base() + "/quote"); });
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Number(), rt::inetErrRequestTimedOut);
  EXPECT_EQ(e->Description(), "Request timed out");
  EXPECT_LT(waited, std::chrono::seconds(10));
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(server.Connections(), 1);
}

TEST_F(InetControl, TheAccountGoesOnlyToTheServerItWasSetFor) {
  HttpServer other([](const std::string&) -> std::optional<std::string> { return Reply(200, "OK", "other"); });
  HttpServer own([&other](const std::string& request) -> std::optional<std::string> {
    if (Path(request) == "/away") return Reply(302, "Found", "", "Location: " + other.Base() + "/landed\r\n");
    return Reply(200, "OK", "own");
  });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");

  inet.SetURL(own.Base() + "/quote");
  inet.SetUserName("trader");
  inet.SetPassword("s3cret");
  EXPECT_EQ(inet.OpenURL(), "own");
  // another server on the same host, asked directly or through a redirect, gets no account
  EXPECT_EQ(inet.OpenURL(other.Base() + "/quote"), "other");
  EXPECT_EQ(inet.OpenURL(own.Base() + "/away"), "other");
  EXPECT_EQ(inet.OpenURL(own.Base() + "/again"), "own");
  // set anew while another server is the address, it belongs to that one
  inet.SetURL(other.Base() + "/now");
  inet.SetPassword("s3cret");
  EXPECT_EQ(inet.OpenURL(), "other");
  EXPECT_EQ(inet.OpenURL(own.Base() + "/not"), "own");

  const std::string authorization = "\r\nAuthorization: Basic dHJhZGVyOnMzY3JldA==\r\n";
  std::vector<std::string> ownAuthorized, otherAuthorized;
  for (const std::string& r : own.Requests())
    if (r.find(authorization) != std::string::npos) ownAuthorized.push_back(Path(r));
  for (const std::string& r : other.Requests())
    if (r.find("Authorization:") != std::string::npos) otherAuthorized.push_back(Path(r));
  EXPECT_EQ(ownAuthorized, (std::vector<std::string>{"/quote", "/away", "/again"}));
  EXPECT_EQ(otherAuthorized, std::vector<std::string>{"/now"});
  EXPECT_EQ(other.Requests().size(), 3u);
}

TEST_F(InetControl, KeepsItsConnectionBetweenRequests) {
  KeepAliveServer server([](const std::string& request) -> std::optional<std::string> {
    return KeepAliveReply(200, "OK", "quote for " + Path(request));
  });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "InetRealtime1");

  for (const std::string path : {"/a", "/b", "/c", "/d"})
    EXPECT_EQ(inet.OpenURL(server.Base() + path), "quote for " + path);
  EXPECT_EQ(server.Requests().size(), 4u);
  EXPECT_EQ(server.Connections(), 1);
}

// A transfer whose answer came while the request went out left libcurl's first time-out running: it fired
// after every such transfer, an event and a turn of libcurl for nothing. The answer comes that soon when the
// server runs on the processor the request leaves from, so the test keeps the process on one.
TEST_F(InetControl, FiresNoTimerBetweenRequests) {
  cpu_set_t before;
  ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &one);
      break;
    }
  struct Restore {
    cpu_set_t set;
    ~Restore() { ::sched_setaffinity(0, sizeof set, &set); }
  } restore{before};
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  KeepAliveServer server(
      [](const std::string&) -> std::optional<std::string> { return KeepAliveReply(200, "OK", "27.50"); });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "InetRealtime1");
  struct TimerEvents : QObject {
    int seen = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Timer && o->objectName() == "transfer timer") ++seen;
      return false;
    }
  } timers;
  QCoreApplication::instance()->installEventFilter(&timers);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(inet.OpenURL(server.Base() + "/q"), "27.50");
    QCoreApplication::processEvents();
  }
  QCoreApplication::instance()->removeEventFilter(&timers);
  EXPECT_EQ(timers.seen, 0);
}

TEST_F(InetControl, AReplyPastTheLimitFailsAndIsNotHeld) {
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");
  {
    FloodServer atLimit(rt::Inet::kMaxReplyBytes, false);
    EXPECT_EQ(inet.OpenURL(atLimit.Base() + "/quote").size(), rt::Inet::kMaxReplyBytes);
  }
  constexpr size_t kHuge = size_t{100} << 20;
  for (const bool announced : {true, false}) {
    FloodServer flood(kHuge, announced);
    ResetPeakMemory();
    const long before = PeakMemoryKiB();
    auto e = RaisedBy([&] { inet.OpenURL(flood.Base() + "/quote"); });
    const long grown = PeakMemoryKiB() - before;
    ASSERT_TRUE(e) << "announced " << announced;
    EXPECT_EQ(e->Number(), rt::inetErrGeneral);
    EXPECT_EQ(e->Description(), "Reply too large");
    if (before > 0) {
      EXPECT_LT(grown, 48 * 1024) << "KiB, announced " << announced;
    }
    for (int i = 0; i < 1000 && !flood.Finished(); ++i) rt::DoEventsWaiting(10);
    EXPECT_TRUE(flood.Finished());
    EXPECT_LT(flood.Sent(), kHuge / 2) << "announced " << announced;
  }
  // the control goes on working
  HttpServer server([](const std::string&) -> std::optional<std::string> { return Reply(200, "OK", "small"); });
  EXPECT_EQ(inet.OpenURL(server.Base() + "/quote"), "small");
}

TEST_F(InetControl, EventsRunWhileADownloadWaits) {
  HttpServer silent([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  HttpServer quick([](const std::string& request) -> std::optional<std::string> {
    return Reply(200, "OK", Path(request) == "/second" ? "second" : "quick");
  });
  TestForm form;
  form.Load();
  rt::Inet inet(form, "InetRealtime1");
  rt::Inet other(form, "Inet1");
  inet.SetRequestTimeout(2);

  // A handler run during the wait asks the busy control again (a second click on the same button): it
  // gets its own reply once the first download has ended, not an error.
  std::optional<rt::Error> secondError;
  bool executing = false;
  std::string second, nested;
  Ticker ticker([](int) {});
  QTimer::singleShot(50, [&] {
    executing = inet.StillExecuting();
    secondError = RaisedBy([&] { second = inet.OpenURL(quick.Base() + "/second"); });
    // another control downloads meanwhile
    nested = other.OpenURL(quick.Base() + "/other");
  });
  auto e = RaisedBy([&] { inet.OpenURL(silent.Base() + "/quote"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Number(), rt::inetErrRequestTimedOut);
  EXPECT_GE(ticker.Ticks(), 10);
  EXPECT_LE(ticker.LongestGap().count(), 100);
  EXPECT_TRUE(executing);
  EXPECT_FALSE(secondError) << secondError->Description();
  EXPECT_EQ(second, "second");
  EXPECT_EQ(nested, "quick");
  EXPECT_FALSE(inet.StillExecuting());
  EXPECT_EQ(inet.ResponseCode(), 200);
  EXPECT_EQ(inet.URL(), quick.Base() + "/second");
  ASSERT_EQ(quick.Requests().size(), 2u);
  EXPECT_EQ(Path(quick.Requests()[0]), "/second");
  EXPECT_EQ(Path(quick.Requests()[1]), "/other");
}

TEST_F(InetControl, AWaitingDownloadEndsWhenCancelledUnloadedOrDestroyed) {
  HttpServer silent([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  KeepAliveServer quick(
      [](const std::string&) -> std::optional<std::string> { return KeepAliveReply(200, "OK", "fine"); });
  TestForm form;
  form.Load();
  auto inet = std::make_unique<rt::Inet>(form, "InetRealtime1");
  auto waitUntil = [&](std::function<void()> act) {
    Ticker ticker([&](int tick) {
      if (tick == 3) act();
    });
    return RaisedBy([&] { inet->OpenURL(silent.Base() + "/quote"); });
  };

  auto cancelled = waitUntil([&] { inet->Cancel(); });
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->Number(), rt::inetErrGeneral);
  EXPECT_EQ(cancelled->Description(), "Request cancelled");
  EXPECT_EQ(inet->OpenURL(quick.Base() + "/next"), "fine");

  auto unloaded = waitUntil([&] { form.Unload(); });
  ASSERT_TRUE(unloaded);
  EXPECT_EQ(unloaded->Description(), "Request cancelled");
  EXPECT_EQ(inet->OpenURL(quick.Base() + "/next"), "fine");

  // the control goes while its download waits: the wait ends without touching it
  rt::Inet* waiting = inet.get();
  Ticker ticker([&](int tick) {
    if (tick == 3) inet.reset();
  });
  auto destroyed = RaisedBy([&] { waiting->OpenURL(silent.Base() + "/quote"); });
  ASSERT_TRUE(destroyed);
  EXPECT_EQ(destroyed->Description(), "Request cancelled");
  EXPECT_FALSE(inet);
}

TEST_F(InetControl, ATransferMovesOnWhileAnotherEventLoopRuns) {
  FloodServer flood(size_t{100} << 20, false);
  TestForm form;
  form.Load();
  rt::Inet inet(form, "Inet1");
  bool endedInside = false;
  QTimer::singleShot(0, [&] {
    // a modal window's own loop, opened while the download waits
    for (int i = 0; i < 2000 && !flood.Finished(); ++i) rt::DoEventsWaiting(10);
    endedInside = flood.Finished();
  });
  auto e = RaisedBy([&] { inet.OpenURL(flood.Base() + "/quote"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Description(), "Reply too large");
  EXPECT_TRUE(endedInside);
}
