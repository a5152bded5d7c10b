#include "platform/controls/Inet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Error.h"
#include "platform/runtime/Form.h"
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
